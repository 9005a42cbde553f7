// The store's currency offers: a gem pack bought for real money (with its double-bonus badge
// while the player holds fewer of the pack's inventory items than its double count) and gold
// bought for gems. The general tab fills them from the store rows. A gem pack's buy button is the
// purchase button: the purchase service's price once it is ready, the attribution click event.
#pragma once
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "store/PurchaseButton.h"

class GemSlot : public engine::Component {
public:
    void Awake() override;
    void SetupData(const StoreProto& row);
    const StoreProto* ProtoData() const { return mProtoData; }
    bool DoubleEventShown() const;

    engine::Ref<engine::Text> mText_Name;
    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::GameObject> mObj_DoubleEvent;
    engine::Ref<engine::Text> mText_BonusCount;
    engine::Ref<PurchaseButton> mPurchaseButton;   // "Button_Buy": buys the row's product as gems

private:
    const StoreProto* mProtoData = nullptr;
    engine::Coroutine mIconLoad;
};

class GoldSlot : public engine::Component {
public:
    void Awake() override;
    void SetupData(const StoreProto& row);
    const StoreProto* ProtoData() const { return mProtoData; }

    engine::Ref<engine::Image> mImage_Icon;
    engine::Ref<engine::Text> mText_Price;

private:
    const StoreProto* mProtoData = nullptr;
    engine::Coroutine mIconLoad;
};

// The double-bonus rule of a gem pack: the player's inventory holds fewer items named as the
// pack's product than its DoubleEventCount.
bool IsGemPackDoubled(const StoreProto& row);
