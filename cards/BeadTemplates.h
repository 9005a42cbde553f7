// The template of the upgrade-bead purchase popup, registered with the card windows' templates.
#pragma once

namespace BeadTemplates {
inline constexpr const char* BUY_UPGRADE_BEAD = "Prefab/UI/Main/PopupBuyUpgradeBead";
}  // namespace BeadTemplates

void RegisterBeadTemplates();
