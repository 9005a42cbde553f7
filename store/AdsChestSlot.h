// One video pot: its picture with the glow of its chest type, and either the "ready" marker or
// the countdown of its cool-down, which it runs down each frame and which turns the pot ready by
// itself. The pots popup and the store's tab hold three, set up with the pot rows.
#pragma once
#include <optional>

#include "data/StoreRows.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/CanvasBehaviour.h"
#include "lobby/slot/PotParticleSlot.h"
#include "store/PotRules.h"

class AdsChestSlot : public CanvasBehaviour {
public:
    void Awake() override;
    void Update() override;

    // Shows the pot of a row; a row whose chest the tables lack hides the slot (logged).
    void Setup(const StoreProto& protoData);
    const StoreProto* ProtoData() const { return mProtoData; }
    // The pot is set up and its cool-down (by its chest type) is past; a pot still cooling down
    // shows toast 50013 and answers false.
    bool IsReadyToWatch() const;
    ChestType PotChestType() const { return mChestType; }
    const std::optional<engine::DateTime>& RemainTime() const { return mRemainTime; }

    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Time;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::GameObject> mObj_CanGet;
    engine::Ref<PotParticleSlot> mGlowSlot;
    engine::Ref<PotParticleSlot> mParticleSlot;

private:
    void ShowReady(bool ready);

    ChestType mChestType = ChestType::Star;   // Star: not set up
    const StoreProto* mProtoData = nullptr;
    std::optional<engine::DateTime> mRemainTime;
    engine::Coroutine mIconLoad;
};

// Slot i shows the i-th pot row; slots without a row are hidden. `Slots` holds Refs of slots.
template <typename Slots>
void SetupPotSlots(Slots& slots) {
    const std::vector<const StoreProto*> rows = PotRows();
    for (size_t i = 0; i < slots.size(); ++i) {
        AdsChestSlot* slot = slots[i].Get();
        if (!slot) continue;
        if (i < rows.size()) slot->Setup(*rows[i]);
        else slot->gameObject().SetActive(false);
    }
}
