// The templates of the profile's popups built so far (bead purchase, new skin, skin colours, skin stats, upgrade
// confirmation and result), registered with
// the card windows' templates.
#pragma once

namespace ProfileTemplates {
inline constexpr const char* BUY_UPGRADE_BEAD = "Prefab/UI/Main/PopupBuyUpgradeBead";
inline constexpr const char* NEW_SKIN = "Prefab/UI/Main/PopupNewSkin";
inline constexpr const char* SELECT_SKIN_COLOR = "Prefab/UI/Main/PopupSelectSkinColor";
inline constexpr const char* SKIN_STATS = "Prefab/UI/Main/PopupSkinStats";
inline constexpr const char* ASK_SHAMAN_UPGRADE = "Prefab/UI/Main/PopupAskShamanUpgrade";
inline constexpr const char* SHAMAN_UPGRADE_RESULT = "Prefab/UI/Main/PopupShamanUpgradeResult";
}  // namespace ProfileTemplates

void RegisterProfileTemplates();
