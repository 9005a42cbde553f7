// Templates of the lobby's own pages: the main page, the challenge page and the two empty end
// pages, and the icon of the currency flight. Each page root carries its class name; controls
// carry the names of the fields that hold them. Widgets of other folders on the main page (the
// daily-quest chest, the offer buttons) are made from those folders' templates when registered.
#pragma once

namespace MainPageTemplates {
inline constexpr const char* MAIN_LOBBY_DIALOG = "Prefab/UI/Main/MainLobbyDialog";
inline constexpr const char* MAIN_CHALLENGE_DIALOG = "Prefab/UI/Main/MainChallengeDialog";
inline constexpr const char* MAIN_LEFT_EMPTY_DIALOG = "Prefab/UI/Main/MainLeftEmptyDialog";
inline constexpr const char* MAIN_RIGHT_EMPTY_DIALOG = "Prefab/UI/Main/MainRightEmptyDialog";
// The store's offer button and the modes' daily-quest chest, when their folders register them.
inline constexpr const char* OFFER_BUTTON = "Prefab/UI/Main/HiddenStoreButtons";
inline constexpr const char* DAILY_QUEST_CHEST_SLOT = "Prefab/UI/Main/DailyQuestChestSlot";
}  // namespace MainPageTemplates

void RegisterMainPageTemplates();
