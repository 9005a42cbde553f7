// The "BattleScene" builder: the scene's own objects in the order the battle needs them — the
// cameras, the pools units and effects are put under, the effect pool, the skill targeting and
// skill effects, the unit managers (through UnitControls::AddManagers), the background picture,
// and last the battle manager, whose waking starts the next battle's mode flow (the map is loaded
// by that flow). The battle screen is built after it by the caller; its first use comes frames
// later, once the map has loaded.
#pragma once

namespace BattleScene {

void Build();

}  // namespace BattleScene
