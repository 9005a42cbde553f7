// The battle screens' part of the start-up: their templates (the card slot, the battle popups)
// and the hooks through which the battle core reaches them.
#pragma once

void RegisterBattleScreenTemplates();
void WireBattleScreens();
