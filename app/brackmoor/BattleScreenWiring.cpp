#include "BattleScreenWiring.h"

#include "battle/BattleHooks.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleWindowLinker.h"
#include "cards/slot/CardSlotTemplate.h"

void RegisterBattleScreenTemplates() {
    CardSlotTemplate::Register();
    RegisterBattlePopupTemplates();
}

void WireBattleScreens() { BattleHooks::IsPausePopupShowing = [] { return BattleWindowLinker::IsPausePopupShowing(); }; }
