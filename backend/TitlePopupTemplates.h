// Templates of the account popups: the login-type chooser of the title scene and the privacy
// and terms popups that the settings open. Each root carries its class name; controls carry
// the names of the fields that hold them.
#pragma once

namespace TitlePopupTemplates {

inline constexpr const char* SELECT_LOGIN = "Prefab/UI/Title/PopupSelectLogin";
inline constexpr const char* PRIVACY = "Prefab/UI/Main/PopupPrivacy";
inline constexpr const char* AGREEMENT_SERVICE = "Prefab/UI/Main/PopupAgreementService";

}  // namespace TitlePopupTemplates

// For the game's start-up.
void RegisterTitlePopupTemplates();
