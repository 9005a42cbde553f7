/*
 * Gives the reward slots one set of functions over an OtherInfo. Find fills its references by
 * control name, the setters write through them, and the two loaders return a coroutine that the
 * calling slot keeps and can stop. A reference that does not resolve makes the setter using it do
 * nothing.
 */
#include "lobby/slot/RewardIcon.h"

#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

namespace RewardIcon {

OtherInfo Find(engine::GameObject& root, const std::string& name) {
    OtherInfo info;
    info.Object = FindControlRef(root, name);
    // The icon and count are searched for under the group only, so without the group both
    // references stay empty.
    if (auto* object = info.Object.Get()) {
        info.Image_Icon = FindControl<engine::Image>(*object, "Image_Icon");
        info.Text_Count = FindControl<engine::Text>(*object, "Text_Count");
    }
    return info;
}

namespace {
engine::RectTransform* IconRect(const OtherInfo& info) {
    auto* icon = info.Image_Icon.Get();
    return icon ? icon->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void Place(const OtherInfo& info, engine::Vector2 size, std::optional<engine::Vector2> position) {
    auto* rect = IconRect(info);
    if (!rect) return;
    rect->sizeDelta = size;
    // Without a position the icon stays where the slot's previous reward put it, which matters
    // when a slot is reused.
    if (position) rect->SetAnchoredPosition(*position);
}

void MoveTo(const OtherInfo& info, engine::Vector2 position) {
    if (auto* rect = IconRect(info)) rect->SetAnchoredPosition(position);
}

void SetText(const OtherInfo& info, const std::string& text) {
    if (auto* count = info.Text_Count.Get()) count->text = text;
}

// The result is also empty while there is no resource manager.
std::string CurrencySprite(RewardItemType type) {
    auto* resources = ResourceManager::Instance.Get();
    if (!resources) return {};
    switch (type) {
        case RewardItemType::Gem: return resources->CurrencyGem;
        case RewardItemType::Gold: return resources->CurrencyGold;
        case RewardItemType::Heart: return resources->CurrencyHeart;
        default: return {};
    }
}

void SetSprite(const OtherInfo& info, const std::string& sprite) {
    if (auto* icon = info.Image_Icon.Get()) icon->sprite = sprite;
}

engine::Coroutine LoadChest(engine::Component* owner, const OtherInfo& info, int chestId) {
    // The row is checked before the icon, so an unknown chest is logged even for a slot that has
    // no icon.
    const ChestProto* chest = DataManager::Chests().Find(chestId);
    auto* icon = info.Image_Icon.Get();
    if (!chest) {
        engine::Log::Warning("Reward slot: no chest row " + std::to_string(chestId));
        return {};
    }
    if (!icon) return {};
    return ExtensionComponents::LoadImageAsync(owner, icon, chest->BundleName, chest->ResourceName);
}

engine::Coroutine LoadSkin(engine::Component* owner, const OtherInfo& info, int skinId) {
    // Set before the row is looked up, so the heart stands in while the picture loads and remains
    // when the skin row is missing.
    SetSprite(info, CurrencySprite(RewardItemType::Heart));
    const CharacterSkinProto* skin = DataManager::CharacterSkins().Find(skinId);
    auto* icon = info.Image_Icon.Get();
    if (!skin) {
        engine::Log::Warning("Reward slot: no skin row " + std::to_string(skinId));
        return {};
    }
    if (!icon) return {};
    // A ResourcesName of "Fox" asks the card bundle for "Fox_S1".
    return ExtensionComponents::LoadImageAsyncWithOutAlpha(owner, icon, BundleNames::Card, skin->ResourcesName + "_S1");
}

}  // namespace RewardIcon
