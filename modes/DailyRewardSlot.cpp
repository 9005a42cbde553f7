/*
 * Fills one calendar day with its label and either an icon with a count or a card. Setup chooses
 * between the two by reward type and OnOffCardSlot makes the switch, so the same slot can be
 * refilled with another kind. The check mark is separate: Setup leaves it alone, and the calendar
 * sets it through CheckAlreadyGetItems.
 */
#include "modes/DailyRewardSlot.h"

#include "engine/Format.h"
#include "framework/ControlLookup.h"

void DailyRewardSlot::Awake() {
    auto& root = gameObject();
    mOtherInfo = RewardIcon::Find(root);
    mCardSlot = FindControl<CardSlot>(root, "CardSlot");
    mObj_Check = FindControlRef(root, "Obj_Check");
    mAnim_Get = FindControl<engine::Animator>(root, "Anim_Get");
    mText_Day = FindControl<engine::Text>(root, "Text_Day");
}

void DailyRewardSlot::Setup(RewardItemType type, int itemCount, int day, std::shared_ptr<const CardData> card,
                            int chestId) {
    if (auto* text = mText_Day.Get()) text->text = engine::Format("Day {0}", {day});
    // Kept off until the calendar plays the claim on this day.
    if (auto* anim = mAnim_Get.Get()) anim->SetEnabled(false);
    // The chest picture of the day this slot showed before is not put over the new one.
    if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);
    switch (type) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
        case RewardItemType::Heart:
            OnOffCardSlot(false);
            RewardIcon::SetSprite(mOtherInfo, RewardIcon::CurrencySprite(type));
            RewardIcon::SetText(mOtherInfo, engine::Format("X {0}", {itemCount}));
            break;
        case RewardItemType::Card:
            OnOffCardSlot(true);
            // Only this branch uses the card data; the calendar passes null for the other types.
            if (auto* slot = mCardSlot.Get()) slot->SetupData(CardSlotType::StageReward, std::move(card), true);
            break;
        case RewardItemType::Chest:
            OnOffCardSlot(false);
            // The load is kept in mIconLoad so that the next Setup can stop it. The count doesn't
            // wait for the picture.
            mIconLoad = RewardIcon::LoadChest(this, mOtherInfo, chestId);
            RewardIcon::SetText(mOtherInfo, engine::Format("X {0}", {itemCount}));
            break;
        default: break;
    }
}

void DailyRewardSlot::OnOffCardSlot(bool isOn) {
    if (auto* other = mOtherInfo.Object.Get()) other->SetActive(!isOn);
    // Switches the card slot's parent, not the slot itself, so the slot needs a holder of its own
    // in the template.
    if (auto* slot = mCardSlot.Get())
        if (auto* parent = slot->transform().Parent()) parent->gameObject().SetActive(isOn);
}

void DailyRewardSlot::CheckAlreadyGetItems(bool isOn) {
    if (auto* check = mObj_Check.Get()) check->SetActive(isOn);
}
