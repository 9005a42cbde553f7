/*
 * Shows one stage reward as a card, a chest or a currency, on a background that changes for
 * chests. Setup stops the previous picture load, switches between card slot and icon group, and
 * for a chest also starts its picture and sets the glow and particle slots to its type.
 * SetChestText can later rewrite the count alone. Awake must run before either, since it finds the
 * controls they write to.
 */
#include "lobby/slot/StageRewardSlot.h"

#include "data/DataManager.h"
#include "engine/Format.h"
#include "framework/ControlLookup.h"
#include "framework/ResourceManager.h"

void StageRewardSlot::Awake() {
    auto& root = gameObject();
    mBackground = FindControl<engine::Image>(root, "Background");
    mOtherInfo = RewardIcon::Find(root);
    mPotEffect = FindControlRef(root, "PotEffect");
    mCardSlot = FindControl<CardSlot>(root, "CardSlot");
    mGlowSlot = FindControl<PotParticleSlot>(root, "GlowSlot");
    mParticleSlot = FindControl<PotParticleSlot>(root, "ParticleSlot");
}

void StageRewardSlot::OnOffCardSlot(bool isOn) {
    if (auto* card = mCardSlot.Get()) card->gameObject().SetActive(isOn);
    if (auto* other = mOtherInfo.Object.Get()) other->SetActive(!isOn);
}

void StageRewardSlot::SetBackground(bool isPot) {
    auto* resources = ResourceManager::Instance.Get();
    if (auto* background = mBackground.Get(); background && resources)
        background->sprite = isPot ? resources->PotBG : resources->NormalBG;
    // The glow and particle slots sit under this object, so switching it off hides both whatever
    // type they were set to.
    if (auto* effect = mPotEffect.Get()) effect->SetActive(isPot);
}

void StageRewardSlot::Setup(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card, int chestId) {
    mType = type;
    const bool known = type == RewardItemType::Card || type == RewardItemType::Chest || type == RewardItemType::Gem ||
                       type == RewardItemType::Gold || type == RewardItemType::Heart;
    // Any other kind leaves the display and a running load untouched; only mType has changed by
    // then.
    if (!known) return;
    // Zero for every kind but a chest, so a reused slot does not keep the id of an earlier one.
    mChestId = type == RewardItemType::Chest ? chestId : 0;
    if (!mIconLoad.IsDone()) StopCoroutine(mIconLoad);   // the picture of the reward before is not shown
    switch (type) {
        case RewardItemType::Card:
            OnOffCardSlot(true);
            if (auto* slot = mCardSlot.Get()) slot->SetupData(CardSlotType::StageReward, std::move(card), true);
            break;
        case RewardItemType::Chest: {
            RewardIcon::Place(mOtherInfo, {100, 100});
            OnOffCardSlot(false);
            SetBackground(true);
            // Drops the earlier sprite before loading, because LoadChest leaves the icon alone
            // when the chest has no row.
            RewardIcon::SetSprite(mOtherInfo, {});
            mIconLoad = RewardIcon::LoadChest(this, mOtherInfo, chestId);
            RewardIcon::SetText(mOtherInfo, engine::Format("X {0}", {itemCount}));
            // The chest id doubles as the ChestType number here. A number that is no chest type
            // makes both particle slots hide all their effects.
            const auto chestType = static_cast<ChestType>(chestId);
            if (auto* glow = mGlowSlot.Get()) glow->Setup(chestType);
            if (auto* particle = mParticleSlot.Get()) particle->Setup(chestType);
            break;
        }
        // Only Gem, Gold and Heart get here, the kinds CurrencySprite knows, as the check above
        // turned the rest away.
        default:
            OnOffCardSlot(false);
            RewardIcon::Place(mOtherInfo, {80, 80});
            RewardIcon::SetSprite(mOtherInfo, RewardIcon::CurrencySprite(type));
            RewardIcon::SetText(mOtherInfo, engine::Format("X {0}", {itemCount}));
            SetBackground(false);
            break;
    }
}

void StageRewardSlot::SetChestText(int value) {
    RewardIcon::SetText(mOtherInfo, engine::Format("X {0}", {value}));
    // A count of 0 reads "X 0" and drops the chest look; a later non-zero value does not bring it
    // back, only Setup does.
    if (value == 0) SetBackground(false);
}
