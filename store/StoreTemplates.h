// Templates of the store's windows, pages and slots. Each root carries its class name; controls
// carry the names of the fields that hold them (arrays as "<Field>_<i>").
#pragma once
#include <string>

namespace StoreTemplates {

inline constexpr const char* POPUP_GOTCHA = "Prefab/UI/PopupGotcha";
inline constexpr const char* GOTCHA_REWARD_SLOT = "Prefab/UI/GotchaRewardSlot";
inline constexpr const char* POPUP_ADS_POT = "Prefab/UI/Main/PopupAdsPot";
inline constexpr const char* POPUP_POT_INFO = "Prefab/UI/Main/PopupPotInfo";
inline constexpr const char* POPUP_PROBABILITY = "Prefab/UI/Main/PopupProbability";
inline constexpr const char* PROBABILITY_LIST_CELL = "Prefab/UI/Main/ProbabilityListCell";
inline constexpr const char* MAIN_STORE_DIALOG = "Prefab/UI/Main/MainStoreDialog";
inline constexpr const char* ACCRUE_LIST_CELL = "Prefab/UI/Main/AccrueListCell";
inline constexpr const char* POPUP_STORE = "Prefab/UI/Main/PopupStore";
inline constexpr const char* STORE_LIST_CELL = "Prefab/UI/Main/StoreListCell";
inline constexpr const char* POPUP_HEART_RECHARGE = "Prefab/UI/PopupHeartRecharge";
inline constexpr const char* POPUP_PVP_TICKET_RECHARGE = "Prefab/UI/Main/PopupPVPTicketRecharge";
inline constexpr const char* POPUP_BELL_STORE = "Prefab/UI/Main/PopupBellStore";
inline constexpr const char* BELL_STORE_LIST_CELL = "Prefab/UI/Main/BellStoreListCell";
inline constexpr const char* POPUP_HIDDEN_PACKAGE = "Prefab/UI/Main/PopupHiddenPackage";
inline constexpr const char* POPUP_HIDDEN_FAIL_STORE = "Prefab/UI/PopupHiddenFailStore";
inline constexpr const char* POPUP_LOBBY_PACKAGE = "Prefab/UI/Main/PopupLobbyPackage";
inline constexpr const char* SHAMAN_PASS_LIST_CELL = "Prefab/UI/Main/ShamanPassListCell";
inline constexpr const char* STORE_PACKAGE_DIALOG = "Prefab/UI/Main/StorePackageDialog";
// The package slot of one design type; the design types the templates carry.
inline constexpr int PACKAGE_DESIGN_TYPES = 3;
inline std::string PackageSlotPath(int designType) { return "Prefab/UI/Main/PackageSlot_" + std::to_string(designType); }

// The reveal lays its reward slots out in rows of this many, in the order they were shown.
inline constexpr int GOTCHA_SLOTS_PER_ROW = 4;

}  // namespace StoreTemplates

// The chest reveal and its reward slot.
void RegisterGotchaTemplates();
// The video pots, the pot preview and the drop rates.
void RegisterPotTemplates();
// The store page with its tabs, and the plain store popup.
void RegisterStorePageTemplates();
// The heart and ticket refill popups, and the honour-bell store.
void RegisterRefillTemplates();
// The season-pass page and its row.
void RegisterPassTemplates();
// The package slots, the package tab and the hidden-offer popups.
void RegisterPackageTemplates();
