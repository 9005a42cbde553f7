// The templates of the card screens: the card popup (shared by the lobby's and the battle's
// registries), the new-card reveal, the card book and its cell, the card page and the card list's
// cell. Roots carry their class names; controls carry the names of the fields that hold them.
#pragma once

namespace CardTemplates {
inline constexpr const char* MAIN_CARD_SETTING_DIALOG = "Prefab/UI/Main/MainCardSettingDialog";
inline constexpr const char* USER_PROFILE = "Prefab/UI/Main/PopupUserProfile";
inline constexpr const char* UPGRADE_AND_INFO = "Prefab/UI/PopupUpgradeAndInfo";
inline constexpr const char* UPDATE_CARD = "Prefab/UI/PopupUpdateCard";
inline constexpr const char* BOOK = "Prefab/UI/Main/PopupBook";
inline constexpr const char* BOOK_LIST_CELL = "Prefab/UI/Main/PopupBookListCell";
inline constexpr const char* CARD_SETTING_LIST_CELL = "Prefab/UI/Main/PopupCardSettingListCell";

// The labels of the card popup's sort button, one per list kind in value order.
inline constexpr int SORT_LABELS[] = {290, 291, 292};
// The card page's tabs and the book's first tab.
inline constexpr int TAB_DECK = 290, TAB_SYNTHESIS = 294, TAB_SYNERGY = 295, BOOK_TITLE = 293, BOOK_ALL = 296;
}  // namespace CardTemplates

// The card popup and the reveal (CardPopupTemplates.cpp).
void RegisterCardPopupTemplates();
// The card page, its list cell and the book (CardPageTemplates.cpp).
void RegisterCardPageTemplates();
// Every card window's and page's template, for the game's start-up (stand-ins included).
void RegisterCardTemplates();
