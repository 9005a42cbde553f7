// The lobby registry's getters of the store windows.
#include "lobby/MainWindowLinker.h"
#include "store/StoreStandIns.h"

// Eleven uses of one macro, each naming a store window twice and then a folder argument. Three
// windows pass MainWindowLinker::SHARED_FOLDER and the others an empty string. The file has no
// logic of its own, so the macro decides what each line becomes.
BRACKMOOR_MAIN_WINDOW_LINK(PopupAdsPot, PopupAdsPot, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupBellStore, PopupBellStore, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupGotcha, PopupGotcha, MainWindowLinker::SHARED_FOLDER)
BRACKMOOR_MAIN_WINDOW_LINK(PopupHeartRecharge, PopupHeartRecharge, MainWindowLinker::SHARED_FOLDER)
BRACKMOOR_MAIN_WINDOW_LINK(PopupHiddenFailStore, PopupHiddenFailStore, MainWindowLinker::SHARED_FOLDER)
BRACKMOOR_MAIN_WINDOW_LINK(PopupHiddenPackage, PopupHiddenPackage, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupLobbyPackage, PopupLobbyPackage, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPVPTicketRecharge, PopupPVPTicketRecharge, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPotInfo, PopupPotInfo, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupProbability, PopupProbability, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupStore, PopupStore, "")
