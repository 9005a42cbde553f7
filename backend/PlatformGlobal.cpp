/*
 * Starts the device's sign-in services and turns each login into a callback that the caller waits
 * on. Login hands the callback to the chosen service and starts a timer on the same callback;
 * whichever completes it first decides the outcome. The services answer only while this
 * component's inherited Update pumps them, so both the start-up wait and the logins depend on it
 * running.
 */
#include "backend/PlatformGlobal.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"

engine::Routine GlobalPlatform::InitializePlatform() {
    PlatformSignIn::InitializePlayGames();
    // Facebook may still be initialised from an earlier start; asking again would only queue a
    // second answer.
    if (PlatformSignIn::IsFacebookInitialized()) {
        engine::Log::Message("Facebook ActivateApp");
    } else {
        PlatformSignIn::InitializeFacebook([](bool initialized) {
            if (initialized) engine::Log::Message("Facebook ActivateApp");
            else engine::Log::Message("Failed to Initialize the Facebook SDK");
        });
    }
    mSignInWithApple = true;
    // Ready or not after the time limit: a sign-in that then fails is the title's to handle.
    co_await engine::WaitUntil([start = engine::Time::RealtimeSinceStartup(), limit = LIMIT_TIME_WAIT_INIT_PLATFORM] {
        // Both services must be up to end the wait early; otherwise it ends after 5 seconds, so
        // start-up cannot hang here.
        bool ready = PlatformSignIn::IsPlayGamesActive() && PlatformSignIn::IsFacebookInitialized();
        return ready || engine::Time::RealtimeSinceStartup() - start >= limit;
    });
}

std::shared_ptr<SocialLoginCallback> GlobalPlatform::Login(LoginPlatformType type) {
    // A guest asks no service, so it returns before the timer is started.
    if (type == LoginPlatformType::Guest) return Completed(true);
    auto callback = std::make_shared<SocialLoginCallback>();
    switch (type) {
        case LoginPlatformType::Facebook: StartFacebookLogin(callback); break;
        case LoginPlatformType::Apple:
            PlatformSignIn::SignInWithApple([callback](const SocialSignInAnswer& result) {
                callback->SetID(result.success, result.userId, result.token);
            });
            break;
        default:
            // The backend login asks Play Games for the server code itself.
            PlatformSignIn::AuthenticatePlayGames([callback](const SocialSignInAnswer& result) {
                // The id can be read here because the sign-in state is updated before this answer
                // runs; after a failed sign-in it is empty.
                callback->SetID(result.success, PlatformSignIn::PlayGamesUserId(), "");
            });
            break;
    }
    // Covers every service login above, including one whose answer never comes.
    StartCoroutine(CoFailAfter(callback, LIMIT_TIME_SOCIAL_LOGIN));
    return callback;
}

engine::Routine GlobalPlatform::CoFailAfter(std::shared_ptr<SocialLoginCallback> callback, float seconds) {
    // A fixed end on the real-time clock: a login begun at 30 s with a limit of 120 runs out at
    // 150 s.
    double until = engine::Time::RealtimeSinceStartup() + seconds;
    auto answeredOrLate = [callback, until] {
        return callback->IsDone() || engine::Time::RealtimeSinceStartup() >= until;
    };
    co_await engine::WaitUntil(answeredOrLate);
    // Runs after an answer as well as after a time-out; in the first case SetID ignores it, so no
    // check is needed.
    callback->SetID(false, "", "");
}

void GlobalPlatform::LogOut(LoginPlatformType) {
    // The login type is not looked at: each session found open is closed, so both may end in one
    // call.
    if (PlatformSignIn::IsPlayGamesSignedIn()) PlatformSignIn::SignOutPlayGames();
    if (PlatformSignIn::IsFacebookLoggedIn()) PlatformSignIn::LogOutFacebook();
}

void GlobalPlatform::StartFacebookLogin(std::shared_ptr<SocialLoginCallback> callback) {
    auto answer = [callback](const SocialSignInAnswer& result) { OnFacebookLoginResult(&result, callback); };
    // Both conditions count: a login that yields no token goes through a new login instead of a
    // refresh.
    if (PlatformSignIn::IsFacebookLoggedIn() && !PlatformSignIn::FacebookAccessToken().empty()) {
        if (GameInstanceManager::DevelopmentBuild()) engine::Log::Message("Facebook: refreshing the access token");
        PlatformSignIn::RefreshFacebookToken(answer);
    } else {
        if (GameInstanceManager::DevelopmentBuild()) engine::Log::Message("Facebook: logging in");
        PlatformSignIn::LogInFacebook(answer);
    }
}

void GlobalPlatform::OnFacebookLoginResult(const SocialSignInAnswer* result,
                                           const std::shared_ptr<SocialLoginCallback>& callback) {
    if (!result) {
        engine::Log::Error("GlobalPlatform.OnFacebookLoginResult result is null");
        callback->SetID(false, "", "");
        return;
    }
    // An answer of a kind never asked for is a failed login, not an error that ends the caller.
    if (result->kind != SocialSignInKind::Login && result->kind != SocialSignInKind::TokenRefresh) {
        engine::Log::Error("Facebook answered with neither a login nor a token refresh; the login failed");
        callback->SetID(false, "", "");
        return;
    }
    // A cancelled login carries no id; an empty id fails even without an error.
    const bool signedIn = !result->userId.empty();
    if (GameInstanceManager::DevelopmentBuild())
        engine::Log::Message(signedIn ? "Facebook login succeeded" : "Facebook login cancelled or failed");
    // A failed login passes on neither id nor token, so the caller finds empty strings beside the
    // false result.
    callback->SetID(signedIn, signedIn ? result->userId : "", signedIn ? result->token : "");
}
