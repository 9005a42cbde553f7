// The templates of the battle's own popups (pause, continue offer, battle-upgrade notice, the versus
// popups and the results), registered at the game's start-up.
#pragma once

void RegisterBattlePopupTemplates();
// The versus popups (start information, round banner, result).
void RegisterPVPPopupTemplates();
// The result popups.
void RegisterResultPopupTemplates();
// The battle layer of the tutorial overlay ("Prefab/Tutorial/BattleTutorial").
void RegisterBattleTutorialTemplate();
