/*
 * Hands out a row's reward positions in order, each as an icon or a card. Find fills three lists
 * that share one index, Reset hides the positions and rewinds the counter, and each NextIcon or
 * NextCard then picks the look of the current position and takes it. Reset must come before each
 * refill, or new rewards would follow the old ones.
 */
#include "store/RewardPositions.h"

#include <memory>

#include "engine/Log.h"
#include "framework/ControlLookup.h"

void RewardPositions::Find(engine::GameObject& root, int most) {
    Slots.clear();
    mOtherInfo.clear();
    mCardSlot.clear();
    for (int i = 0; i < most; ++i) {
        auto slot = FindControlRef(root, "Slots_" + std::to_string(i));
        // The first gap ends the search: with Slots_0, Slots_1 and Slots_3 present, two positions
        // are found.
        if (!slot) break;
        Slots.push_back(slot);
        OtherInfo other;
        other.Object = FindControlRef(*slot, "OtherInfo");
        if (auto* object = other.Object.Get()) {
            other.Image_Icon = FindControl<engine::Image>(*object, "Image_Icon");
            other.Text_Count = FindControl<engine::Text>(*object, "Text_Count");
            other.GlowSlot = FindControl<PotParticleSlot>(*object, "GlowSlot");
            other.ParticleSlot = FindControl<PotParticleSlot>(*object, "ParticleSlot");
        }
        // Added even when the group or card is missing, so the three lists stay equal in length.
        mOtherInfo.push_back(other);
        mCardSlot.push_back(FindControl<CardSlot>(*slot, "CardSlot"));
    }
}

void RewardPositions::Reset() {
    mCurrentIndex = 0;
    for (size_t i = 0; i < Slots.size(); ++i) {
        if (auto* slot = Slots[i].Get()) slot->SetActive(false);
        for (auto* effect : {mOtherInfo[i].GlowSlot.Get(), mOtherInfo[i].ParticleSlot.Get()})
            if (effect) effect->Setup(ChestType::Bronze);
    }
}

// Shows the current position and moves on; -1 when none is left, with the counter unchanged.
int RewardPositions::Take(const std::string& owner) {
    if (mCurrentIndex >= static_cast<int>(Slots.size())) {
        engine::Log::Error(owner + " holds more rewards than its " + std::to_string(Slots.size()) +
                           " positions; the first ones are shown");
        return -1;
    }
    const int index = mCurrentIndex++;
    if (auto* slot = Slots[index].Get()) slot->SetActive(true);
    return index;
}

void RewardPositions::OnOffCardSlot(bool isOn) {
    if (mCurrentIndex >= static_cast<int>(Slots.size())) return;
    if (auto* card = mCardSlot[mCurrentIndex].Get()) card->gameObject().SetActive(isOn);
    if (auto* other = mOtherInfo[mCurrentIndex].Object.Get()) other->SetActive(!isOn);
}

RewardPositions::OtherInfo* RewardPositions::NextIcon(const std::string& owner) {
    // Must precede Take, which advances the index that OnOffCardSlot works on.
    OnOffCardSlot(false);
    const int index = Take(owner);
    return index < 0 ? nullptr : &mOtherInfo[index];
}

bool RewardPositions::NextCard(int cardId, int pieces, const std::string& owner) {
    OnOffCardSlot(true);
    const int index = Take(owner);
    if (index < 0) return false;
    if (auto* card = mCardSlot[index].Get())
        card->SetupData(CardSlotType::StageReward, std::make_shared<CardData>(cardId, pieces), true);
    return true;
}
