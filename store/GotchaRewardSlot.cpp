/*
 * Fills a reusable reward slot by switching between a currency layout and a card layout that share
 * one root. Setup first clears what the previous reward left behind, then turns on the layout and
 * glow for the new type, and last starts the appear animation. Awake has to run before Setup,
 * because it collects the controls that Setup switches.
 */
#include "store/GotchaRewardSlot.h"

#include <string>

#include "engine/Enum.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/InterfaceAnimation.h"
#include "framework/ResourceManager.h"

void GotchaRewardSlot::Awake() {
    auto& root = gameObject();
    mOtherInfo.Object = FindControlRef(root, "OtherInfo");
    if (auto* other = mOtherInfo.Object.Get()) {
        mOtherInfo.Image_Icon = FindControl<engine::Image>(*other, "Image_Icon");
        mOtherInfo.Text_Count = FindControl<engine::Text>(*other, "Text_Count");
    }
    mCardSlot = FindControl<CardSlot>(root, "CardSlot");
    mObj_OtherEffect = FindControlRef(root, "Obj_OtherEffect");
    // Each grade's control name is built from its enum name, so renaming a grade value also
    // changes the name looked up here.
    for (GradeType grade : GradeEffectList::sEnumArray)
        mEffects[grade] = FindControlRef(root, "Effect_" + std::string(engine::EnumName(grade)));
    mAnim = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
}

void GotchaRewardSlot::OnOffCardSlot(bool isOn) {
    if (auto* card = mCardSlot.Get()) card->gameObject().SetActive(isOn);
    if (auto* other = mOtherInfo.Object.Get()) other->SetActive(!isOn);
}

void GotchaRewardSlot::OffEffects() {
    for (const auto& [grade, effect] : mEffects)
        if (auto* e = effect.Get()) e->SetActive(false);
    if (auto* other = mObj_OtherEffect.Get()) other->SetActive(false);
}

void GotchaRewardSlot::Setup(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card) {
    if (auto* anim = mAnim.Get()) anim->SetEnabled(false);
    // The slot may still show the glow of its last reward, and the cases below only turn effects
    // on.
    OffEffects();
    auto* resources = ResourceManager::Instance.Get();
    switch (type) {
        case RewardItemType::Gem:
        case RewardItemType::Gold:
        case RewardItemType::Heart: {
            if (auto* effect = mObj_OtherEffect.Get()) effect->SetActive(true);
            OnOffCardSlot(false);
            if (auto* icon = mOtherInfo.Image_Icon.Get(); icon && resources)
                icon->sprite = type == RewardItemType::Gem    ? resources->CurrencyGem
                               : type == RewardItemType::Gold ? resources->CurrencyGold
                                                              : resources->CurrencyHeart;
            if (auto* count = mOtherInfo.Text_Count.Get()) count->text = engine::Format("X {0}", {itemCount});
            break;
        }
        case RewardItemType::Card: {
            OnOffCardSlot(true);
            if (auto* slot = mCardSlot.Get()) slot->SetupData(CardSlotType::Gotcha, card, true);
            // The grade is checked before it is used as an index into mEffects; a card with an
            // undefined grade appears without a glow.
            if (card && engine::EnumIsDefined(card->GradeType()))
                if (auto* effect = mEffects[card->GradeType()].Get()) effect->SetActive(true);
            break;
        }
        default:
            OnOffCardSlot(false);
            // OnOffCardSlot(false) has just turned the currency layout on, so it has to be hidden
            // again here.
            if (auto* other = mOtherInfo.Object.Get()) other->SetActive(false);
            break;
    }
    // The handle is kept because IsAnimating reads it to tell whether the animation is still
    // running.
    mAppear = ExtensionComponents::StartUIAnimation(this, mAnim.Get());
}
