/*
 * Simulates the sign-in services with one process-wide state and a queue of delayed answers. A
 * request puts a function in the queue through Later, and Pump runs it once its frame has come;
 * only then are the account id read, the signed-in flag changed and the caller's callback called.
 * Without regular calls to Pump no sign-in ever finishes.
 */
#include "backend/PlatformSignIn.h"

#include <utility>

#include "engine/Time.h"
#include "server/PurchaseReceipt.h"
#include "server/SocialTokens.h"

namespace {
// An answer waiting for its turn; it may run on any pump at or after `frame`.
struct DueAnswer {
    uint64_t frame;
    std::function<void()> answer;
};
struct SignInState {
    bool playGamesActive = false;
    bool playGamesSignedIn = false;
    bool facebookInitialized = false;
    bool facebookLoggedIn = false;
    std::vector<DueAnswer> due;
};
// Created at first use, so it does not depend on the order in which other statics are initialised.
SignInState& State() {
    static SignInState state;
    return state;
}
// Signed as the backend checks it: with the same key, shared in this process.
std::string Token(const char* provider, const std::string& id) {
    // An empty id gets no token, so a missing account never yields a signed one.
    return id.empty() ? "" : server::SocialTokens(server::ProcessPurchaseKey()).Issue(provider, id);
}
}  // namespace

void PlatformSignIn::Later(std::function<void()> answer) {
    // At least one frame ahead, whatever AnswerFrames says: asked on frame 100 with AnswerFrames
    // 0, the answer is due on 101. A caller therefore has its callback in place before the answer
    // runs.
    State().due.push_back({engine::Time::FrameCount() + static_cast<uint64_t>(AnswerFrames < 1 ? 1 : AnswerFrames),
                           std::move(answer)});
}

void PlatformSignIn::Pump() {
    auto& due = State().due;
    // Due answers are moved out of the queue before any of them runs. An answer may start another
    // sign-in, which appends to the queue and would invalidate the iterators of a loop still
    // walking it.
    std::vector<DueAnswer> now;
    for (auto it = due.begin(); it != due.end();) {
        if (it->frame <= engine::Time::FrameCount()) {
            now.push_back(std::move(*it));
            it = due.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : now) answer.answer();
}

void PlatformSignIn::Reset() {
    // Also drops the answers still queued; their callbacks are never called.
    State() = SignInState();
    GoogleAccountId = FacebookAccountId = AppleAccountId = "desktop-player";
    AnswerFrames = 1;
}

void PlatformSignIn::InitializePlayGames() { State().playGamesActive = true; }
bool PlatformSignIn::IsPlayGamesActive() { return State().playGamesActive; }
bool PlatformSignIn::IsPlayGamesSignedIn() { return State().playGamesSignedIn; }
std::string PlatformSignIn::PlayGamesUserId() { return State().playGamesSignedIn ? GoogleAccountId : ""; }
std::string PlatformSignIn::GetServerAuthCode() {
    return State().playGamesSignedIn ? Token("google", GoogleAccountId) : "";
}
void PlatformSignIn::SignOutPlayGames() { State().playGamesSignedIn = false; }

void PlatformSignIn::AuthenticatePlayGames(Callback callback) {
    Later([callback = std::move(callback)] {
        // Checked when the answer runs, not when it was asked for, so an account id changed in
        // between counts.
        bool ok = State().playGamesActive && !GoogleAccountId.empty();
        // Set before the callback, which may read PlayGamesUserId; a failed attempt also ends an
        // earlier sign-in.
        State().playGamesSignedIn = ok;
        callback({ok, ok ? GoogleAccountId : "", ""});
    });
}

void PlatformSignIn::InitializeFacebook(std::function<void(bool)> onInitialized) {
    Later([onInitialized = std::move(onInitialized)] {
        State().facebookInitialized = true;
        // The flag is already set when the caller hears of it; the callback itself may be left
        // empty.
        if (onInitialized) onInitialized(true);
    });
}
bool PlatformSignIn::IsFacebookInitialized() { return State().facebookInitialized; }
bool PlatformSignIn::IsFacebookLoggedIn() { return State().facebookLoggedIn; }
std::string PlatformSignIn::FacebookAccessToken() {
    // Issued anew on each call from the current account id, not stored at login.
    return State().facebookLoggedIn ? Token("facebook", FacebookAccountId) : "";
}
void PlatformSignIn::LogOutFacebook() { State().facebookLoggedIn = false; }

void PlatformSignIn::LogInFacebook(Callback callback) {
    Later([callback = std::move(callback)] {
        bool ok = State().facebookInitialized && !FacebookAccountId.empty();
        State().facebookLoggedIn = ok;
        callback({ok, ok ? FacebookAccountId : "", ok ? Token("facebook", FacebookAccountId) : ""});
    });
}

void PlatformSignIn::RefreshFacebookToken(Callback callback) {
    // A refresh is a full login whose answer is relabelled on a copy, so it waits the same number
    // of frames and also updates the logged-in flag.
    LogInFacebook([callback = std::move(callback)](const SocialSignInAnswer& answer) {
        SocialSignInAnswer refreshed = answer;
        refreshed.kind = SocialSignInKind::TokenRefresh;
        callback(refreshed);
    });
}

void PlatformSignIn::SignInWithApple(Callback callback) {
    Later([callback = std::move(callback)] {
        // Needs no initialisation and keeps no signed-in flag; the account id alone decides.
        bool ok = !AppleAccountId.empty();
        callback({ok, ok ? AppleAccountId : "", ok ? Token("apple", AppleAccountId) : ""});
    });
}
