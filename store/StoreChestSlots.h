// The store's chest slots: the day's free chest (free or taken) and a chest sold for gems (its
// price, name and the glow of its chest type). The general tab sets them up from the daily
// summon and the charge-chest rows.
#pragma once
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "lobby/slot/PotParticleSlot.h"

class FreeChestSlot : public engine::Component {
public:
    void Awake() override;
    // The daily summon's free chest; without one (or without its chest row) the slot is hidden.
    void Setup();
    bool IsBuy() const { return mIsBuy; }
    // The chest shown; 0 when the slot is hidden.
    int ChestID() const { return mChestID; }

    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::GameObject> mObj_Free;
    engine::Ref<engine::GameObject> mObj_BuySuccess;

private:
    bool mIsBuy = false;
    int mChestID = 0;
    engine::Coroutine mIconLoad;
};

class ChargeChestSlot : public engine::Component {
public:
    void Awake() override;
    // A row whose chest the tables lack, or whose price is not a whole number, hides the slot.
    void Setup(const StoreProto& row);
    const StoreProto* ProtoData() const { return mProtoData; }

    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Charge;
    engine::Ref<engine::Text> mText_Name;
    engine::Ref<PotParticleSlot> mGlowSlot;
    engine::Ref<PotParticleSlot> mParticleSlot;

private:
    const StoreProto* mProtoData = nullptr;
    engine::Coroutine mIconLoad;
};
