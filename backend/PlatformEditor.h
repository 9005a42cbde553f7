// The platform of a development run: guest login only, nothing to initialise.
#pragma once
#include "backend/PlatformBase.h"

class EditorPlatform : public PlatformBase {
public:
    engine::Routine InitializePlatform() override;
    std::string GetNameForDebug() const override { return "Editor"; }
    std::string RootCdnUrl() const override { return mCdnBaseUrl + "/Global"; }
    std::vector<LoginPlatformType> GetSupportedLoginTypes() const override { return {LoginPlatformType::Guest}; }
    std::shared_ptr<SocialLoginCallback> Login(LoginPlatformType) override { return Completed(true); }
    void LogOut(LoginPlatformType) override {}

    // Push-service tags; nothing to send to in a development run.
    virtual void SendTag(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void DeleteTag(const std::string& /*name*/) {}
    virtual void SetExternalUserId(const std::string& /*userId*/) {}
};
