// The battle registry's getter of the card info window the battle scene shares with the lobby.
#include "battle_screens/BattleWindowLinker.h"
#include "cards/CardWindows.h"

BRACKMOOR_BATTLE_WINDOW_LINK(PopupUpgradeAndInfo, PopupUpgradeAndInfo, mPopupUpgradeAndInfo,
                             BattleWindowLinker::SHARED_FOLDER)
