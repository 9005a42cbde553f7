// The battle screens' part of "BattleScene", built after the battle core's part: the board's
// selection and range square layers, the overlay canvas ("MainCanvas", with the interface camera,
// the units' overlays and the floating texts), the popup canvas with the battle's popup registry,
// and the battle screen's root panel.
#pragma once

namespace BattleScreenScene {
void Build();
}
