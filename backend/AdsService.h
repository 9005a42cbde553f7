// Stand-in for the rewarded-video mediation service. A shown video plays out over the next
// frames: opened and started, ended, then the rewarded and closed callbacks in the order the
// settings say (a video closed without reward sends only closed; a failed one only show-failed).
// One service per process, as the mediation library is; callbacks arrive on the main thread.
#pragma once
#include <functional>
#include <string>

#include "engine/Routine.h"

enum class AdsOutcome { Rewarded, Closed, Failed, Unavailable };
enum class AdsCallbackOrder { RewardFirst, CloseFirst };

struct AdsServiceSettings {
    AdsOutcome outcome = AdsOutcome::Rewarded;
    AdsCallbackOrder order = AdsCallbackOrder::RewardFirst;

    // BRACKMOOR_ADS_OUTCOME = rewarded | closed | failed | unavailable,
    // BRACKMOOR_ADS_ORDER = reward-first | close-first; unknown or absent values keep the defaults.
    static AdsServiceSettings FromEnvironment();
};

struct AdsServiceCallbacks {
    std::function<void()> opened, closed, started, ended, clicked;
    std::function<void(bool available)> availabilityChanged;
    std::function<void(const std::string& placement, int amount, const std::string& rewardName)> rewarded;
    std::function<void(int code, const std::string& description)> showFailed;
};

class AdsService {
public:
    static AdsService& Instance();

    void SetSettings(AdsServiceSettings settings) { mSettings = settings; }
    const AdsServiceSettings& Settings() const { return mSettings; }

    void ValidateIntegration();
    void Init(const std::string& appKey, const std::string& adUnit);
    void SetUserId(const std::string& userId) { mUserId = userId; }
    const std::string& UserId() const { return mUserId; }
    const std::string& AppKey() const { return mAppKey; }
    // Replaces the subscriber; callbacks of a video still playing go to the new one.
    void Subscribe(AdsServiceCallbacks callbacks) { mCallbacks = std::move(callbacks); }
    void Unsubscribe() { mCallbacks = {}; }

    bool IsRewardedVideoAvailable() const;
    // Starts a video on the engine's clock; ignored while one plays or none is available.
    void ShowRewardedVideo();
    bool IsShowing() const { return mShowing; }
    void OnApplicationPause(bool paused) { mPaused = paused; }
    bool IsPaused() const { return mPaused; }

    // Back to a fresh process (tests).
    void Reset();

private:
    static engine::Routine CoPlay(AdsService* service, AdsServiceSettings settings, unsigned generation);
    AdsServiceSettings mSettings = AdsServiceSettings::FromEnvironment();
    AdsServiceCallbacks mCallbacks;
    std::string mAppKey, mUserId;
    bool mInitialised = false;
    bool mShowing = false;
    bool mPaused = false;
    unsigned mGeneration = 0;
};
