// Sells upgrade beads for gems, a chosen count at a time, and offers free gems after a video.
// The profile's bead button and the shaman upgrade tab (when beads fall short) open it and wait
// for the number of beads bought (0 when none):
//
//   auto bought = registry->PopupBuyUpgradeBead()->OpenPopup();
//   co_await bought;
//   if (bought->Value > 0) ...
//
// Too few gems leads to the store instead of the backend. Only a video this popup asked for
// claims free gems here; a claim refused by the backend ends after its popup.
#pragma once
#include <memory>

#include "cards/FreeGemClaim.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/EventManager.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"
#include "widgets/GrayScaleEffect.h"

// The count buttons and the count each leaves, given the gems' reach (`afford` beads) and the
// most one purchase may buy.
enum class BeadCountButton { Min, Max, Minus, Plus };
int NextBeadCount(BeadCountButton button, int count, int afford, int maxBuy);

class PopupBuyUpgradeBead : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<int>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void Close() override;
    void OnBackButton() override { Close(); }

    Result OpenPopup();
    void OnClickMin() { ApplyCount(BeadCountButton::Min); }
    void OnClickMax() { ApplyCount(BeadCountButton::Max); }
    void OnClickMinus() { ApplyCount(BeadCountButton::Minus); }
    void OnClickPlus() { ApplyCount(BeadCountButton::Plus); }
    void OnClickBuy();
    void OnClickGetFreeGem();

    int CurrentBuyCount() const { return mCurrentBuyCount; }

    engine::Ref<engine::Text> mText_BuyCount;
    engine::Ref<engine::Text> mText_CurrentGem;
    engine::Ref<engine::Text> mText_PriceGem;
    engine::Ref<engine::GameObject> mObj_FreeGem;
    engine::Ref<GrayScaleEffect> mMinusButton;
    engine::Ref<GrayScaleEffect> mPlusButton;

private:
    void AdsFinishFreeGem(std::shared_ptr<Event_CommonEventArg> record);
    void ApplyCount(BeadCountButton button);
    void Refresh();
    void ShowGems();
    static engine::Routine CoBuy(engine::Ref<PopupBuyUpgradeBead> self);

    int mCurrentBuyCount = 1;
    Result mResult;
    FreeGemVideo mFreeGem;
    engine::Coroutine mBuy;   // the purchase under way; a second press waits for it
};
