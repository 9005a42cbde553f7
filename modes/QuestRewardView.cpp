/*
 * Draws one reward in a list row, either as an icon with a count or as a card slot. Find has to
 * run first to collect the row's controls; Show then switches on the display that fits the reward
 * kind. Controls are tested before use, so a row that lacks one still shows the rest.
 */
#include "modes/QuestRewardView.h"

#include <memory>

#include "backend/PlayerRecords.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

// The inner controls are looked up only inside OtherInfo; without that object they keep their
// former values.
void QuestRewardView::Find(engine::GameObject& row) {
    Object = FindControlRef(row, "OtherInfo");
    if (auto* object = Object.Get()) {
        Background = FindControl<engine::Image>(*object, "Background");
        Image_Icon = FindControl<engine::Image>(*object, "Image_Icon");
        Text_Count = FindControl<engine::Text>(*object, "Text_Count");
    }
}

// cardSlot may be null; a card reward then draws nothing. load is set only for chests and skins,
// whose pictures arrive later, and the caller holds the handle.
void QuestRewardView::Show(engine::Component& owner, CardSlot* cardSlot, RewardItemType type, int id, int count,
                           engine::Coroutine& load) {
    const ResourceManager* art = ResourceManager::Instance.Get();
    // Common part of the currency and chest kinds: shows the group, hides the card slot and writes
    // the count, 5 becoming "X 5".
    auto iconGroup = [&](const std::string& background) {
        if (auto* object = Object.Get()) object->SetActive(true);
        if (cardSlot) cardSlot->gameObject().SetActive(false);
        if (auto* bg = Background.Get(); bg && !background.empty()) bg->sprite = background;
        if (auto* text = Text_Count.Get()) text->text = engine::Format("X {0}", {count});
    };
    switch (type) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
        case RewardItemType::Heart:
        case RewardItemType::UpgradeBead: {
            // Without the resource manager the background name is empty, and iconGroup then leaves
            // the background as it is.
            iconGroup(art ? art->NormalBG : std::string());
            if (auto* icon = Image_Icon.Get(); icon && art)
                icon->sprite = type == RewardItemType::Gem    ? art->CurrencyGem
                               : type == RewardItemType::Gold ? art->CurrencyGold
                               : type == RewardItemType::Heart ? art->CurrencyHeart
                                                               : art->CurrencyBead;
            break;
        }
        case RewardItemType::Card:
            if (auto* object = Object.Get()) object->SetActive(false);
            if (cardSlot) {
                cardSlot->gameObject().SetActive(true);
                // The count travels in the card data, as the group with Text_Count is hidden here.
                cardSlot->SetupData(CardSlotType::StageReward, std::make_shared<CardData>(id, count), true);
            }
            break;
        case RewardItemType::Chest: {
            iconGroup(art ? art->PotBG : std::string());
            const ChestProto* chest = DataManager::Chests().Find(id);
            // An id missing from the chest table starts no load.
            if (auto* icon = Image_Icon.Get(); icon && chest)
                load = ExtensionComponents::LoadImageAsyncWithOutAlpha(&owner, icon, chest->BundleName, chest->ResourceName);
            break;
        }
        case RewardItemType::Skin: {
            // Only the icon and the count; the background and the card slot stay as they are.
            if (auto* object = Object.Get()) object->SetActive(true);
            if (auto* text = Text_Count.Get()) text->text = engine::Format("X {0}", {count});
            const CharacterSkinProto* skin = DataManager::CharacterSkins().Find(id);
            // The picture's name is the skin's resource name plus "_S1", so a skin named "Knight"
            // would load "Knight_S1" from "Card".
            if (auto* icon = Image_Icon.Get(); icon && skin)
                load = ExtensionComponents::LoadImageAsyncWithOutAlpha(&owner, icon, "Card", skin->ResourcesName + "_S1");
            break;
        }
        default:
            // None, or a kind newer than this build: nothing drawn, not what the row showed before.
            if (auto* object = Object.Get()) object->SetActive(false);
            if (cardSlot) cardSlot->gameObject().SetActive(false);
            break;
    }
}
