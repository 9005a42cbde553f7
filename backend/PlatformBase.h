// The device's sign-in services behind one component. Start-up adds the implementation to the
// game instance object, runs InitializePlatform before the title scene and asks it for the
// first language; the title process signs the player in with Login and waits on the callback.
//   PlatformGlobal.h: GlobalPlatform, the device (Google and Facebook logins);
//   PlatformEditor.h: EditorPlatform, a development run (guest login only).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/LoginPlatformType.h"
#include "framework/SupportedLanguage.h"

// The answer of one sign-in; completed exactly once.
class SocialLoginCallback : public engine::YieldInstruction {
public:
    bool IsSucceeded = false;
    std::string UserID;
    std::string AccessToken;

    // Stores the answer and ends the wait; a later answer (a late reply after a time-out) is ignored.
    void SetID(bool success, std::string userID, std::string accessToken);
    bool IsDone() const { return mDone; }
    bool KeepWaiting() const override { return !mDone; }

private:
    bool mDone = false;
};

class PlatformBase : public engine::Component {
public:
    // The content-delivery base address (a setting of the object).
    std::string mCdnBaseUrl = "http://127.0.0.1/brackmoor";

    virtual engine::Routine InitializePlatform() = 0;
    virtual std::string GetNameForDebug() const = 0;
    virtual std::string RootCdnUrl() const = 0;
    virtual bool ShowTerms() const { return true; }
    virtual std::string TermsUrl() const { return JoinUrl(RootCdnUrl(), "_Terms"); }
    virtual std::string ServerListUrl() const { return JoinUrl(RootCdnUrl(), "serverlist.json"); }
    virtual std::vector<LoginPlatformType> GetSupportedLoginTypes() const = 0;
    virtual std::shared_ptr<SocialLoginCallback> Login(LoginPlatformType type) = 0;
    virtual void LogOut(LoginPlatformType type) = 0;
    // "google" on Android, "apple" on iOS; this build runs on neither.
    virtual std::string GetStoreName() const { return ""; }
    // The device's language when the game offers it, else EN.
    virtual SupportedLanguage GetInitailLanguage() const;

    template <typename T>
    bool IsImplemented() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }
    template <typename T>
    T* GetAs() {
        return dynamic_cast<T*>(this);
    }

    // Delivers the sign-in services' answers.
    void Update() override;

    // `root` and `leaf` with exactly one "/" between them.
    static std::string JoinUrl(std::string root, std::string_view leaf);

protected:
    static std::shared_ptr<SocialLoginCallback> Completed(bool success);
};
