#include "backend/PlatformGlobal.h"

#include "engine/Log.h"
#include "engine/Time.h"

engine::Routine GlobalPlatform::InitializePlatform() {
    PlatformSignIn::InitializePlayGames();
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
        bool ready = PlatformSignIn::IsPlayGamesActive() && PlatformSignIn::IsFacebookInitialized();
        return ready || engine::Time::RealtimeSinceStartup() - start >= limit;
    });
}

std::shared_ptr<SocialLoginCallback> GlobalPlatform::Login(LoginPlatformType type) {
    if (type == LoginPlatformType::Guest) return Completed(true);
    auto callback = std::make_shared<SocialLoginCallback>();
    switch (type) {
        case LoginPlatformType::Facebook: {
            auto answer = [callback](const SocialSignInAnswer& result) { OnFacebookLoginResult(&result, callback); };
            if (PlatformSignIn::IsFacebookLoggedIn() && !PlatformSignIn::FacebookAccessToken().empty())
                PlatformSignIn::RefreshFacebookToken(answer);
            else
                PlatformSignIn::LogInFacebook(answer);
            break;
        }
        case LoginPlatformType::Apple:
            PlatformSignIn::SignInWithApple([callback](const SocialSignInAnswer& result) {
                callback->SetID(result.success, result.userId, result.token);
            });
            break;
        default:
            // The backend login asks Play Games for the server code itself.
            PlatformSignIn::AuthenticatePlayGames([callback](const SocialSignInAnswer& result) {
                callback->SetID(result.success, PlatformSignIn::PlayGamesUserId(), "");
            });
            break;
    }
    StartCoroutine(CoFailAfter(callback, LIMIT_TIME_SOCIAL_LOGIN));
    return callback;
}

engine::Routine GlobalPlatform::CoFailAfter(std::shared_ptr<SocialLoginCallback> callback, float seconds) {
    double until = engine::Time::RealtimeSinceStartup() + seconds;
    auto answeredOrLate = [callback, until] {
        return callback->IsDone() || engine::Time::RealtimeSinceStartup() >= until;
    };
    co_await engine::WaitUntil(answeredOrLate);
    callback->SetID(false, "", "");
}

void GlobalPlatform::LogOut(LoginPlatformType) {
    if (PlatformSignIn::IsPlayGamesSignedIn()) PlatformSignIn::SignOutPlayGames();
    if (PlatformSignIn::IsFacebookLoggedIn()) PlatformSignIn::LogOutFacebook();
}

void GlobalPlatform::OnFacebookLoginResult(const SocialSignInAnswer* result,
                                           const std::shared_ptr<SocialLoginCallback>& callback) {
    if (!result) {
        engine::Log::Error("GlobalPlatform.OnFacebookLoginResult result is null");
        callback->SetID(false, "", "");
        return;
    }
    // A cancelled login carries no id; an empty id fails even without an error.
    callback->SetID(!result->userId.empty(), result->userId, result->token);
}
