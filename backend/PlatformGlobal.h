// The device platform: Google Play Games and Facebook logins (Sign in with Apple on iOS), a
// guest login that completes at once. A sign-in that has not answered in 120 s fails.
#pragma once
#include "backend/PlatformBase.h"
#include "backend/PlatformSignIn.h"

class GlobalPlatform : public PlatformBase {
public:
    static constexpr float LIMIT_TIME_WAIT_INIT_PLATFORM = 5;
    static constexpr float LIMIT_TIME_SOCIAL_LOGIN = 120;

    engine::Routine InitializePlatform() override;
    std::string GetNameForDebug() const override { return "Global"; }
    std::string RootCdnUrl() const override { return mCdnBaseUrl + "/Global"; }
    std::vector<LoginPlatformType> GetSupportedLoginTypes() const override {
        return {LoginPlatformType::Google, LoginPlatformType::Facebook};
    }
    std::shared_ptr<SocialLoginCallback> Login(LoginPlatformType type) override;
    void LogOut(LoginPlatformType type) override;

    // Refreshes the token of an active Facebook login that holds one, else starts a login; the
    // answer completes `callback` through OnFacebookLoginResult. The title's login and the
    // settings' account link both sign in this way.
    static void StartFacebookLogin(std::shared_ptr<SocialLoginCallback> callback);
    // A Facebook answer (null when the service gave none) completes the callback: a login or a
    // token refresh with its id and token, a cancelled one (no id) and any other kind of answer as
    // a failed login. Only the outcome is logged, never the token.
    static void OnFacebookLoginResult(const SocialSignInAnswer* result, const std::shared_ptr<SocialLoginCallback>& callback);

    bool HasSignInWithApple() const { return mSignInWithApple; }

private:
    engine::Routine CoFailAfter(std::shared_ptr<SocialLoginCallback> callback, float seconds);
    bool mSignInWithApple = false;
};
