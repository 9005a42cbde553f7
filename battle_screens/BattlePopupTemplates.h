// The templates of the battle's own popups (pause, continue offer, battle-upgrade notice) and of
// the result stand-ins, registered at the game's start-up.
#pragma once

void RegisterBattlePopupTemplates();
