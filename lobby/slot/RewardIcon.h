// What the reward slots share: the icon group (icon and count), its size and place, the currency
// sprites of the reward kinds, and the chest and skin pictures loaded into the icon.
//
//   RewardIcon::Place(mOtherInfo, {50, 50});   // size; the place unchanged
//   mLoad = RewardIcon::LoadChest(this, mOtherInfo, chestId);
#pragma once
#include <optional>
#include <string>

#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"

namespace RewardIcon {

// The icon-mode group of a slot.
struct OtherInfo {
    engine::Ref<engine::GameObject> Object;
    engine::Ref<engine::Image> Image_Icon;
    engine::Ref<engine::Text> Text_Count;
};

// "Object" with its "Image_Icon" and "Text_Count" under `root`.
OtherInfo Find(engine::GameObject& root, const std::string& name = "OtherInfo");
// The icon's size, and its anchored position when one is given.
void Place(const OtherInfo& info, engine::Vector2 size, std::optional<engine::Vector2> position = std::nullopt);
// The icon's anchored position alone.
void MoveTo(const OtherInfo& info, engine::Vector2 position);
void SetText(const OtherInfo& info, const std::string& text);
// The resource manager's sprite of Gem, Gold or Heart; empty for any other kind.
std::string CurrencySprite(RewardItemType type);
void SetSprite(const OtherInfo& info, const std::string& sprite);
// The chest row's picture; a chest the table lacks leaves the icon as it was, logged.
engine::Coroutine LoadChest(engine::Component* owner, const OtherInfo& info, int chestId);
// The heart sprite at once, then the skin's picture from the card bundle ("<ResourcesName>_S1").
engine::Coroutine LoadSkin(engine::Component* owner, const OtherInfo& info, int skinId);

}  // namespace RewardIcon
