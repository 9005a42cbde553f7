// The templates of the battle screen: the root panel with its panels, buttons and bottom bar
// ("Prefab/UI/Battle/BattleRootPanel"), the unit overlay and the floating text of the overlay
// canvas, and the board's selection and range squares ("Prefab/SelectTiles", "Prefab/RangeTiles").
// Every control is named as the field that holds it; array elements as "<Field>_<i>".
#pragma once
#include <memory>

#include "engine/Resources.h"

namespace BattleScreenTemplates {
inline constexpr const char* HUD = "Prefab/UI/Battle/BattleHud";
inline constexpr const char* TEXT = "Prefab/UI/Battle/BattleText";
inline constexpr const char* HUD_CANVAS = "Prefab/UI/Battle/MainCanvas";

void Register();
}  // namespace BattleScreenTemplates
