/*
 * Plays a pretend rewarded video as a routine that sends its callbacks over several frames.
 * Settings taken from the environment decide whether it pays out, closes, fails or is unavailable,
 * and in which order reward and close arrive. Init must come before ShowRewardedVideo, which does
 * nothing while a video is showing. A generation number ties each routine to the state it started
 * in, so that Reset can silence it.
 */
#include "backend/AdsService.h"

#include <cstdlib>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
// An unset variable and an empty one both come back as an empty view, which the caller treats as
// no choice made.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}
}  // namespace

AdsServiceSettings AdsServiceSettings::FromEnvironment() {
    AdsServiceSettings settings;
    auto outcome = Environment("BRACKMOOR_ADS_OUTCOME");
    if (outcome == "rewarded") settings.outcome = AdsOutcome::Rewarded;
    else if (outcome == "closed") settings.outcome = AdsOutcome::Closed;
    else if (outcome == "failed") settings.outcome = AdsOutcome::Failed;
    else if (outcome == "unavailable") settings.outcome = AdsOutcome::Unavailable;
    else if (!outcome.empty()) engine::Log::Warning("BRACKMOOR_ADS_OUTCOME is not rewarded, closed, failed or unavailable");
    auto order = Environment("BRACKMOOR_ADS_ORDER");
    if (order == "reward-first") settings.order = AdsCallbackOrder::RewardFirst;
    else if (order == "close-first") settings.order = AdsCallbackOrder::CloseFirst;
    else if (!order.empty()) engine::Log::Warning("BRACKMOOR_ADS_ORDER is not reward-first or close-first");
    return settings;
}

AdsService& AdsService::Instance() {
    static AdsService service;
    return service;
}

void AdsService::ValidateIntegration() { engine::Log::Message("Ads integration: stand-in service"); }

void AdsService::Init(const std::string& appKey, const std::string& adUnit) {
    mAppKey = appKey;
    mInitialised = true;
    engine::Log::Message("Ads service initialised for " + adUnit);
}

bool AdsService::IsRewardedVideoAvailable() const {
    return mInitialised && !mShowing && mSettings.outcome != AdsOutcome::Unavailable;
}

void AdsService::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) return;
    // Set before the routine starts, so a second request in the same frame is refused.
    mShowing = true;
    // Settings and generation are passed by value: changing the settings during a video affects
    // only the next one.
    engine::Engine::Current().StartRoutine(CoPlay(this, mSettings, mGeneration));
}

void AdsService::Reset() {
    // A routine started under generation 0 finds 1 here and goes quiet. Without this it could
    // later clear the showing flag of a newer video.
    ++mGeneration;  // a video still playing stops sending
    mSettings = AdsServiceSettings::FromEnvironment();
    mCallbacks = {};
    mAppKey.clear();
    mUserId.clear();
    mInitialised = mShowing = mPaused = false;
}

// The service is a process-wide object, so the raw pointer outlives the routine.
engine::Routine AdsService::CoPlay(AdsService* service, AdsServiceSettings settings, unsigned generation) {
    auto live = [service, generation] { return service->mGeneration == generation; };
    // The callback is looked up at the moment of sending, so a new subscriber gets the rest of a
    // running video. A callback that was not set is skipped.
    auto send = [service, live](auto member, auto... args) {
        if (!live()) return;
        if (auto& callback = service->mCallbacks.*member) callback(args...);
    };
    // This wait gives the caller of ShowRewardedVideo time to finish its own steps before the
    // first callback.
    co_await engine::NextFrame();
    if (settings.outcome == AdsOutcome::Failed) {
        // Cleared before the callback, here and on closing, so that a handler may start the next
        // video at once.
        if (live()) service->mShowing = false;
        send(&AdsServiceCallbacks::showFailed, 520, std::string("Show Fail: no fill"));
        co_return;
    }
    send(&AdsServiceCallbacks::opened);
    send(&AdsServiceCallbacks::started);
    co_await engine::NextFrame();
    send(&AdsServiceCallbacks::ended);
    bool rewarded = settings.outcome == AdsOutcome::Rewarded;
    auto reward = [&] { send(&AdsServiceCallbacks::rewarded, std::string("DefaultRewardedVideo"), 1, std::string("Virtual Item")); };
    auto close = [&] {
        if (live()) service->mShowing = false;
        send(&AdsServiceCallbacks::closed);
    };
    // With the reward first, frame 2 sends ended and rewarded, and frame 3 sends closed. With the
    // close first, the last two swap. A video without reward closes in frame 2 and sends nothing
    // in frame 3.
    if (rewarded && settings.order == AdsCallbackOrder::RewardFirst) reward();
    else close();
    co_await engine::NextFrame();
    if (rewarded && settings.order == AdsCallbackOrder::RewardFirst) close();
    else if (rewarded) reward();
}
