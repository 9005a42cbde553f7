// The templates of the profile's popups built so far (bead purchase, new skin), registered with
// the card windows' templates.
#pragma once

namespace ProfileTemplates {
inline constexpr const char* BUY_UPGRADE_BEAD = "Prefab/UI/Main/PopupBuyUpgradeBead";
inline constexpr const char* NEW_SKIN = "Prefab/UI/Main/PopupNewSkin";
}  // namespace ProfileTemplates

void RegisterProfileTemplates();
