/*
 * Lets the player pick a number of beads, shows the price against the gems held, and sends the
 * purchase. The count buttons all go through one pure function for the new count and then through
 * a refresh of the texts and button looks. The purchase runs as a coroutine that writes the bought
 * number into the result before it closes the window, since closing is what hands the result to
 * the waiting caller. A finished video takes a separate path that ends in a redraw of the gem
 * text.
 */
#include "cards/PopupBuyUpgradeBead.h"

#include <algorithm>
#include <string>

#include "backend/RequestCards.h"
#include "backend/ResponseCards.h"
#include "backend/UserManager.h"
#include "cards/FreeGemClaim.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/GameEvent.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/WindowManager.h"
#include "lobby/LobbyCalls.h"

namespace {

// Colour of the price when the gems do not cover it.
constexpr engine::Color SHORT_COLOR{0.9f, 0.2f, 0.2f, 1};

int Gems() {
    const UserManager* model = UserManager::Instance.Get();
    return model ? model->Currency.Cash() : 0;
}
int Price() { return DataManager::GameSettings().UpgradeBeadPrice; }
int MaxBuy() { return DataManager::GameSettings().UpgradeBeadMaxBuyCount; }
// Whole beads only: 1100 gems at a price of 250 give 4. A price of 0 or less would make the
// division fail or lose its sense, so the purchase limit is used instead.
int Afford() { return Price() > 0 ? Gems() / Price() : MaxBuy(); }

}  // namespace

// Depends only on its arguments. With 4 affordable and a limit of 10, Plus goes from 3 to 4 and
// then stays at 4, and Max gives 4. With none affordable Max and Plus still give 1, so the window
// can show the price of one bead.
int NextBeadCount(BeadCountButton button, int count, int afford, int maxBuy) {
    switch (button) {
        case BeadCountButton::Min: return 1;
        case BeadCountButton::Max: return std::max(1, std::min(afford, maxBuy));
        case BeadCountButton::Minus: return std::max(count - 1, 1);
        case BeadCountButton::Plus: return std::min(std::max(1, std::min(count + 1, afford)), maxBuy);
    }
    return count;
}

void PopupBuyUpgradeBead::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_BuyCount = FindControl<engine::Text>(root, "Text_BuyCount");
    mText_CurrentGem = FindControl<engine::Text>(root, "Text_CurrentGem");
    mText_PriceGem = FindControl<engine::Text>(root, "Text_PriceGem");
    mObj_FreeGem = FindControlRef(root, "Obj_FreeGem");
    mMinusButton = FindControl<GrayScaleEffect>(root, "MinusButton");
    mPlusButton = FindControl<GrayScaleEffect>(root, "PlusButton");
    EventManager::Register<&PopupBuyUpgradeBead::AdsFinishFreeGem>(this, GAME_EVENT::ADS_FINISH_FREE_GEM);
}

PopupBuyUpgradeBead::Result PopupBuyUpgradeBead::OpenPopup() {
    Open();
    // Set before Refresh, which derives the price, its colour and both button looks from the
    // count.
    mCurrentBuyCount = 1;
    ShowGems();
    if (auto* freeGem = mObj_FreeGem.Get()) freeGem->SetActive(IsFreeGemVideoReady());
    Refresh();
    // A caller still waiting from an earlier opening is released with 0 before a new result
    // replaces the old one.
    if (mResult && !mResult->IsDone) mResult->Done(0);
    mResult = WindowResult<int>::Make();
    return mResult;
}

void PopupBuyUpgradeBead::Close() {
    WindowBase::Close();
    // The value is whatever CoBuy has stored by now. The result is moved out first, so another
    // Close finds none and does not complete it twice.
    if (auto result = std::move(mResult)) result->Done(result->Value);
}

void PopupBuyUpgradeBead::ApplyCount(BeadCountButton button) {
    // Gems and limits are read at each press, so free gems gained while the window is open count
    // at once.
    mCurrentBuyCount = NextBeadCount(button, mCurrentBuyCount, Afford(), MaxBuy());
    Refresh();
}

void PopupBuyUpgradeBead::Refresh() {
    const int total = mCurrentBuyCount * Price();
    if (auto* text = mText_BuyCount.Get()) text->text = std::to_string(mCurrentBuyCount);
    if (auto* text = mText_PriceGem.Get()) {
        text->text = std::to_string(total);
        // With 500 gems and 3 beads at 200 the total is 600, so the price turns to the short
        // colour; exactly 600 gems keep it white.
        text->color = Gems() < total ? SHORT_COLOR : engine::Color::White();
    }
    if (auto* minus = mMinusButton.Get()) minus->SetEffectFactor(mCurrentBuyCount < 2 ? 1.0f : 0.0f);
    // Grey once the count reaches what the gems allow or one purchase may buy.
    if (auto* plus = mPlusButton.Get())
        plus->SetEffectFactor(mCurrentBuyCount >= std::min(Afford(), MaxBuy()) ? 1.0f : 0.0f);
}

void PopupBuyUpgradeBead::ShowGems() {
    if (auto* text = mText_CurrentGem.Get()) text->text = std::to_string(Gems());
}

void PopupBuyUpgradeBead::OnClickBuy() {
    // The purchase coroutine also covers the question about the store, so a second press cannot
    // open that question twice.
    if (!mBuy.IsDone()) return;
    mBuy = StartCoroutine(CoBuy(engine::Ref<PopupBuyUpgradeBead>(this)));
}

engine::Routine PopupBuyUpgradeBead::CoBuy(engine::Ref<PopupBuyUpgradeBead> self) {
    // Kept for the whole purchase: the count buttons can still change mCurrentBuyCount during the
    // waits, but the price check, the request and the reported number must agree.
    const int count = self->mCurrentBuyCount;
    if (Gems() < count * Price()) {
        auto* popups = GlobalPopupManager::Instance.Get();
        if (!popups) co_return;
        auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE,
                                   StringConstants::MOVE_TO_STORE, StringConstants::CANCEL, true);
        co_await answer;
        if (answer->Value) {
            // The popups, this one included, are closed before the event asks for the move to the
            // store.
            if (auto* windows = WindowManager::Instance.Get()) windows->AllClosePopups();
            EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0.1f);
        }
        co_return;
    }
    auto request = LobbyCalls::Send<RequestBuyUpgradeBead, ResponseBuyUpgradeBead>(RequestBuyUpgradeBead(count), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;   // the network layer has shown its popup
    // Stored before Close, which reads it. If the window was closed during the request, mResult is
    // already empty and there is no one left to tell.
    if (self && self->mResult) self->mResult->Value = count;
    co_await LobbyCalls::CoApply(request->Result);
    if (self) self->Close();
}

void PopupBuyUpgradeBead::OnClickGetFreeGem() { mFreeGem.AskVideo(); }

void PopupBuyUpgradeBead::AdsFinishFreeGem(std::shared_ptr<Event_CommonEventArg>) {
    // Returns early unless the finished video is taken as this popup's own; whether its canvas is
    // active is passed on for that decision.
    if (!mFreeGem.TakeFinishedVideo(IsCanvasActive())) return;
    engine::Ref<PopupBuyUpgradeBead> self(this);
    // Run later by the claim, so it holds a ref and checks it instead of relying on this window
    // still being there.
    auto showGems = [self] {
        if (self) self->ShowGems();
    };
    StartCoroutine(CoClaimFreeGem(mObj_FreeGem, showGems));
}
