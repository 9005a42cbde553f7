// The battle registry's getters of the store windows the battle scene shares with the lobby.
#include "battle_screens/BattleWindowLinker.h"
#include "store/StoreStandIns.h"

BRACKMOOR_BATTLE_WINDOW_LINK(PopupHiddenFailStore, PopupHiddenFailStore, mPopupHiddenFailStore,
                             BattleWindowLinker::SHARED_FOLDER)
BRACKMOOR_BATTLE_WINDOW_LINK(PopupGotcha, PopupGotcha, mPopupGotcha, BattleWindowLinker::SHARED_FOLDER)
BRACKMOOR_BATTLE_WINDOW_LINK(PopupHeartRecharge, PopupHeartRecharge, mPopupHeartRecharge,
                             BattleWindowLinker::SHARED_FOLDER)
