// The templates of the card screens: the card popup (shared by the lobby's and the battle's
// registries), the new-card reveal, the card book and its cell, the card page and the card list's
// cell. Roots carry their class names; controls carry the names of the fields that hold them.
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace CardTemplates {
inline constexpr const char* MAIN_CARD_SETTING_DIALOG = "Prefab/UI/Main/MainCardSettingDialog";
inline constexpr const char* USER_PROFILE = "Prefab/UI/Main/PopupUserProfile";
inline constexpr const char* UPGRADE_AND_INFO = "Prefab/UI/PopupUpgradeAndInfo";
inline constexpr const char* UPDATE_CARD = "Prefab/UI/PopupUpdateCard";
inline constexpr const char* BOOK = "Prefab/UI/Main/PopupBook";
inline constexpr const char* BOOK_LIST_CELL = "Prefab/UI/Main/PopupBookListCell";
inline constexpr const char* CARD_SETTING_LIST_CELL = "Prefab/UI/Main/PopupCardSettingListCell";
inline constexpr const char* NOT_HAVE_CARD_SLOT = "Prefab/UI/Main/NotHaveCardSlot";
inline constexpr const char* PVP_DECK_SETTING = "Prefab/UI/Main/PopupPVPDeckSetting";
inline constexpr const char* MERGE_RESULT_SLOT = "Prefab/UI/Main/MergeResultCardSlot";
inline constexpr const char* SYNTHESIS_RESULT = "Prefab/UI/Main/PopupSynthesisResult";
inline constexpr const char* SYNERGY_LIST_CELL = "Prefab/UI/Main/SynergyListCell";
inline constexpr const char* SET_SYNERGY = "Prefab/UI/Main/PopupSetSynergy";
inline constexpr const char* APPLY_SYNERGY = "Prefab/UI/Main/PopupApplySynergy";

// The labels of the card popup's sort button, one per list kind in value order.
inline constexpr int SORT_LABELS[] = {290, 291, 292};
// The card page's tabs and the book's first tab.
// The deck editing's sort button, one label per CardSettingSort in value order.
inline constexpr int DECK_SORT_LABELS[] = {10080, 10081, 10082, 10083};
inline constexpr int NOT_OWNED = 292;
// The merge tab's grade button: Normal, Rare, Unique.
inline constexpr int MERGE_GRADE_LABELS[] = {10084, 10085, 10086};
inline constexpr int TAB_DECK = 290, TAB_SYNTHESIS = 294, TAB_SYNERGY = 295, BOOK_TITLE = 293, BOOK_ALL = 296;
}  // namespace CardTemplates

// The card popup and the reveal (CardPopupTemplates.cpp).
void RegisterCardPopupTemplates();
// The card page, its list cell and the book (CardPageTemplates.cpp).
void RegisterCardPageTemplates();
// The deck tab's unowned slot and the versus deck editor (DeckTemplates.cpp).
void RegisterDeckTemplates();
// The deck tab ("BattleDeck") inside the card page's content.
void BuildCardSettingDeckTab(engine::GameObject& content, engine::Vector2 offset);
// The synergy tab's cell and the synergy popups (SynergyTemplates.cpp).
void RegisterSynergyTemplates();
// The synergy tab inside the card page's content.
void BuildCardSettingSynergyTab(engine::GameObject& content, engine::Vector2 offset);
// The merge result popup and its slot (SynthesisTemplates.cpp).
void RegisterSynthesisTemplates();
// The merge tab inside the card page's content.
void BuildCardSettingSynthesisTab(engine::GameObject& content, engine::Vector2 offset);
// Every card window's and page's template, for the game's start-up (stand-ins included).
void RegisterCardTemplates();
