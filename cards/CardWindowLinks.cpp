// The lobby registry's getters of the card windows.
#include "cards/CardWindows.h"
#include "lobby/MainWindowLinker.h"

// Links each card window to the lobby registry with one macro line. Code such as the merge tab and
// the deck editing then asks the registry for a window by name and tests the pointer before
// opening it. The last argument is empty except for PopupUpgradeAndInfo, which passes the linker's
// shared folder.
BRACKMOOR_MAIN_WINDOW_LINK(PopupApplySynergy, PopupApplySynergy, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupAskShamanUpgrade, PopupAskShamanUpgrade, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupBook, PopupBook, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupBuyUpgradeBead, PopupBuyUpgradeBead, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupNewSkin, PopupNewSkin, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVPDeckSetting, PopupPVPDeckSetting, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSelectSkinColor, PopupSelectSkinColor, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSetSynergy, PopupSetSynergy, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupShamanUpgradeResult, PopupShamanUpgradeResult, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSkinStats, PopupSkinStats, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupSynthesisResult, PopupSynthesisResult, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupUpgradeAndInfo, PopupUpgradeAndInfo, MainWindowLinker::SHARED_FOLDER)
BRACKMOOR_MAIN_WINDOW_LINK(PopupUserProfile, PopupUserProfile, "")
