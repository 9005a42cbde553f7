// Everything the units hand to the layers below them, installed once when the game starts: the
// shaman figure pool's scene-change reset, the "BattlePrefab" figures as that bundle's templates,
// the units' own resource templates, and the battle core's hooks (the unit managers a battle scene
// gets, the player's shaman on its figure, the path finder on a walker).
#pragma once

void WireUnits();
// The battle core's hooks alone (part of WireUnits; tests of whole battles call it).
void WireBattleUnits();
// The units' own resource templates (the tutorial ring; part of WireUnits).
void RegisterUnitTemplates();
