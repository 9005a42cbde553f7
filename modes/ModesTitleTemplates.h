// Templates of the mode screens' popups that the title scene also uses: the nickname popup.
// Registering them also lets the title process open the nickname popup (TitlePopupHooks).
#pragma once

namespace ModesTitleTemplates {

// One template for the title's copy and the lobby's (the lobby's popup registry loads it).
inline constexpr const char* NICKNAME = "Prefab/UI/Main/PopupNickname";

}  // namespace ModesTitleTemplates

// For the game's start-up.
void RegisterModesTitleTemplates();
