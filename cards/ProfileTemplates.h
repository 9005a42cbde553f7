// The templates of the profile and its popups (bead purchase, new skin, skin colours, skin stats,
// upgrade confirmation and result) and of the skin list's cell, registered with the card windows'
// templates.
#pragma once

namespace ProfileTemplates {
inline constexpr const char* BUY_UPGRADE_BEAD = "Prefab/UI/Main/PopupBuyUpgradeBead";
inline constexpr const char* NEW_SKIN = "Prefab/UI/Main/PopupNewSkin";
inline constexpr const char* SELECT_SKIN_COLOR = "Prefab/UI/Main/PopupSelectSkinColor";
inline constexpr const char* SKIN_STATS = "Prefab/UI/Main/PopupSkinStats";
inline constexpr const char* ASK_SHAMAN_UPGRADE = "Prefab/UI/Main/PopupAskShamanUpgrade";
inline constexpr const char* SHAMAN_UPGRADE_RESULT = "Prefab/UI/Main/PopupShamanUpgradeResult";
inline constexpr const char* CHARACTER_SKIN_LIST_CELL = "Prefab/UI/Main/CharacterSkinListCell";
}  // namespace ProfileTemplates

void RegisterProfileTemplates();

namespace engine {
class GameObject;
struct Vector2;
}  // namespace engine

// The profile's two tabs under its window, centred `offset` from it (ProfileTabTemplates.cpp).
void BuildProfileTabs(engine::GameObject& window, engine::Vector2 offset);
// The skin list's cell; registered before the profile, whose list takes it.
void RegisterProfileTabTemplates();
