/*
 * Holds what the platforms share: the one-time sign-in answer, the choice of first language, URL
 * joining and the per-frame pump that lets pending sign-ins answer.
 */
#include "backend/PlatformBase.h"

#include "backend/PlatformSignIn.h"
#include "framework/LocalizationUtility.h"

void SocialLoginCallback::SetID(bool success, std::string userID, std::string accessToken) {
    if (mDone) return;
    IsSucceeded = success;
    UserID = std::move(userID);
    AccessToken = std::move(accessToken);
    mDone = true;
}

SupportedLanguage PlatformBase::GetInitailLanguage() const {
    SupportedLanguage device = LocalizationUtility::GetSystemDefaultLanguage();
    return LocalizationUtility::IsAvailable(device) ? device : SupportedLanguage::EN;
}

void PlatformBase::Update() { PlatformSignIn::Pump(); }

std::string PlatformBase::JoinUrl(std::string root, std::string_view leaf) {
    while (!root.empty() && root.back() == '/') root.pop_back();
    while (!leaf.empty() && leaf.front() == '/') leaf.remove_prefix(1);
    // Root "a/b//" and leaf "/_Terms" give "a/b/_Terms"; an empty root still gives a leading
    // slash.
    return root + "/" + std::string(leaf);
}

std::shared_ptr<SocialLoginCallback> PlatformBase::Completed(bool success) {
    auto callback = std::make_shared<SocialLoginCallback>();
    // Done before it is returned, so a caller waiting on it goes on at once.
    callback->SetID(success, "", "");
    return callback;
}
