// One earned reward of the battle results and the auto-clear result: a card in the card slot, or
// an icon with "X {count}" for currencies and chests. A chest slot has the pot background and the
// glow of its chest type, and counts down the chests left while they are opened; at 0 it turns
// back to the plain background.
//
//   slot->Setup(RewardItemType::Chest, 3, nullptr, chestId);
//   slot->SetChestText(2);   // one opened
//
// Controls by name: "Background", "OtherInfo" (with "Image_Icon", "Text_Count"), "PotEffect",
// "CardSlot", and the chest effects "GlowSlot" and "ParticleSlot".
#pragma once
#include <memory>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "lobby/slot/PotParticleSlot.h"
#include "lobby/slot/RewardIcon.h"

class StageRewardSlot : public engine::Component {
public:
    void Awake() override;

    // Card: the card slot. Chest: its picture on the pot background with its type's glow.
    // Gem, Gold, Heart: the currency icon. Any other kind changes nothing.
    void Setup(RewardItemType type, int itemCount, std::shared_ptr<const CardData> card, int chestId);
    // "X {value}"; at 0 the plain background and no glow.
    void SetChestText(int value);
    // The card slot on and the icon group off, or the reverse.
    void OnOffCardSlot(bool isOn);
    RewardItemType Type() const { return mType; }
    // The chest it shows (a chest slot's own); 0 for the other kinds.
    int ChestId() const { return mChestId; }

    engine::Ref<engine::Image> mBackground;
    RewardIcon::OtherInfo mOtherInfo;
    engine::Ref<engine::GameObject> mPotEffect;
    engine::Ref<CardSlot> mCardSlot;
    engine::Ref<PotParticleSlot> mGlowSlot;
    engine::Ref<PotParticleSlot> mParticleSlot;

private:
    void SetBackground(bool isPot);

    RewardItemType mType = RewardItemType::None;
    int mChestId = 0;
    engine::Coroutine mIconLoad;
};
