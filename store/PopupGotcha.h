// The chest reveal: the contents of a chest the backend already rolled, shown one reward per tap
// (gold, then gems, then the cards from Normal to Legend), each on a reward slot that animates in,
// with open-all and, for a chest bought in the store, buying the same chest again. Every screen
// that grants a chest opens it; each scene's registry keeps one instance for all its reveals.
//
//   co_await gotcha->OpenPopup(reply->Chest);   // the opener applies its own reply afterwards
//   co_await gotcha->OpenPopup(chargeReply, storeId);   // applies chargeReply itself at the end
//
// The reveal ends when the last reward is shown: the close button appears (and buy again, for a
// store row), and a held reply is applied. A chest with nothing to show is at its end at once;
// the back key never closes the reveal.
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "backend/PlayerRecords.h"
#include "backend/ResponseChests.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "store/GotchaRewardSlot.h"
#include "lobby/slot/PotParticleSlot.h"

class PopupGotcha : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    // Hides the template slot.
    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    // A reveal without buy again; the popup never writes the player model in this form.
    Result OpenPopup(const ChestData& chest);
    // The reveal of a bought chest: the reply is applied once the end is reached, and buy again
    // offers store row `storeId` (none for 0).
    Result OpenPopup(std::shared_ptr<ResponseGetChargeChest> response, int storeId);

    // One step; nothing once every reward is shown.
    void OnClickOpenItems();
    void OnClickOpenAll();
    void OnClickBuy();
    void Close() override;
    // The back key never closes the reveal.
    void OnBackButton() override {}

    int MaxIndex() const { return mMaxIndex; }
    int CurrentIndex() const { return mCurrentIndex; }
    int CurrentCardIndex() const { return mCurrentCardIndex; }
    int StoreID() const { return mStoreID; }
    // The shown slots, oldest first.
    const std::deque<engine::Ref<GotchaRewardSlot>>& AliveSlots() const { return mQueue_AliveSlots; }
    // Every slot made so far, shown or pooled.
    int SlotCount() const { return static_cast<int>(mQueue_Slots.size() + mQueue_AliveSlots.size()); }

    engine::Ref<engine::GameObject> mObj_Close;
    engine::Ref<GotchaRewardSlot> mTemponarySlot;
    engine::Ref<engine::Image> mImage_PreviewCard;
    engine::Ref<engine::Image> mImage_Pot;
    engine::Ref<engine::Text> mText_Gem;   // its parent object is the buy-again button
    engine::Ref<engine::GameObject> mObj_OpenAll;
    engine::Ref<PotParticleSlot> mGlowSlot;
    engine::Ref<PotParticleSlot> mParticleSlot;

private:
    void RefreshDatas(const ChestData& chest, int storeId, std::shared_ptr<ResponseGetChargeChest> response);
    // The cards of the chest to reveal, Normal first; a card of GetCards the tables lack is left out.
    std::vector<std::shared_ptr<const CardData>> CardsToReveal() const;
    // The buy-again button, close button and the held reply at the end of a reveal.
    void OnOffButtons(bool end);
    void SetPreview(bool shown, const std::string& sprite = {});
    void ReturnSlots();
    GotchaRewardSlot* TakeSlot();
    engine::GameObject* BuyButton() const;
    static engine::Routine CoOpenAll(engine::Ref<PopupGotcha> self);
    static engine::Routine CoWaitBuyChest(engine::Ref<PopupGotcha> self, int storeId);

    std::deque<engine::Ref<GotchaRewardSlot>> mQueue_Slots;
    std::deque<engine::Ref<GotchaRewardSlot>> mQueue_AliveSlots;
    Result mResult;
    ChestData mChestData;
    int mMaxIndex = 0;
    int mCurrentIndex = 0;
    int mCurrentCardIndex = 0;
    int mStoreID = 0;
    std::vector<std::shared_ptr<const CardData>> mCardList;
    std::shared_ptr<ResponseGetChargeChest> mResponse;
    bool mResponseApplied = false;
    engine::Coroutine mOpenAll;
    engine::Coroutine mBuy;
};
