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
#include "store/PotParticleSlot.h"

class AdsChestSlot : public CanvasBehaviour {
public:
    void Awake() override;
    void Update() override;

    // Shows the pot of a row; a row whose chest the tables lack hides the slot (logged).
    void Setup(const StoreProto& protoData);
    const StoreProto* ProtoData() const { return mProtoData; }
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
