// The battle screens' part of "BattleScene", built after the battle core's part: the popup canvas
// with the battle's popup registry and the battle screen's root panel.
#pragma once

namespace BattleScreenScene {
void Build();
}
