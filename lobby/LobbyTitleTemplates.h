// Templates of the lobby's help, notice, mail and story popups and their list cells. Each root
// carries its class name; controls carry the names of the fields that hold them. Registering
// them also lets the title process open the story popup (TitlePopupHooks).
#pragma once

namespace LobbyTitleTemplates {

inline constexpr const char* HELP = "Prefab/UI/Main/PopupHelp";
inline constexpr const char* HELP_LIST_CELL = "Prefab/UI/Main/PopupHelpListCell";
inline constexpr const char* NOTICE = "Prefab/UI/Main/PopupNotice";
inline constexpr const char* NOTICE_LIST_CELL = "Prefab/UI/Main/NoticeListCell";
inline constexpr const char* MAIL_BOX = "Prefab/UI/Main/PopupMailBox";
inline constexpr const char* MAIL_LIST_CELL = "Prefab/UI/Main/PopupMailListCell";
inline constexpr const char* STORY = "Prefab/UI/Title/PopupStory";

// The story's pictures and how long each shows (game time).
inline constexpr int STORY_PAGE_COUNT = 4;
inline constexpr float STORY_PAGE_SECONDS = 3.0f;

}  // namespace LobbyTitleTemplates

// For the game's start-up.
void RegisterLobbyTitleTemplates();
