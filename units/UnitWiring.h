// Everything the units hand to the layers below them, installed once when the game starts: the
// shaman figure pool's scene-change reset and the "BattlePrefab" figures as that bundle's
// templates (and, as they come, the path finder, shaman and manager hooks of the battle core).
#pragma once

void WireUnits();
