/*
 * Offers to continue a lost battle and answers through a WindowResult<bool>. OpenPopup resets the
 * state and hands out a fresh result; the gem path sets it to true after a successful request, the
 * video path after the advert event, and closing alone leaves it false. Every way out ends in
 * Close, which completes the result and empties mResult. The click and event handlers therefore
 * treat an empty mResult as a closed offer.
 */
#include "battle_screens/PopupContinueGame.h"

#include "backend/AdsManager.h"
#include "backend/NetworkManager.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "backend/UserManager.h"
#include "battle/BattleInputLog.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/TemplateBinding.h"
#include "framework/ToastManager.h"

void PopupContinueGame::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mText_Gem = FindControl<engine::Text>(root, "Text_Gem");
    mButton_Gem = FindControl<engine::Button>(root, "Button_Gem");
    mButton_Ads = FindControl<engine::Button>(root, "Button_Ads");
    BindClick(mButton_Gem.Get(), this, &PopupContinueGame::OnClickGem);
    BindClick(mButton_Ads.Get(), this, &PopupContinueGame::OnClickAds);
    BindClick(FindControl<engine::Button>(root, "Button_Close").Get(), this, &PopupContinueGame::OnClickClose);
}

void PopupContinueGame::RegisterEventHandlers() {
    EventManager::Register<&PopupContinueGame::AdsFinishContinueGame>(this, GAME_EVENT::ADS_FINISH_CONTINUE_GAME);
}

std::shared_ptr<WindowResult<bool>> PopupContinueGame::OpenPopup() {
    Open();
    mNeedGemValue = DataManager::GameSettings().ContinueGameGemValue;
    if (auto* text = mText_Gem.Get()) text->text = std::to_string(mNeedGemValue);
    mIsRequesting = false;
    mIsWaitingForAds = false;
    SetButtonsInteractable(true);
    // If an earlier result is still pending, it is answered with false so that whoever waits on it
    // is not left hanging.
    if (mResult && !mResult->IsDone) mResult->Done(false);
    mResult = WindowResult<bool>::Make();
    return mResult;
}

void PopupContinueGame::Close() {
    WindowBase::Close();
    mIsWaitingForAds = false;
    // The result is moved out before it is completed, so a second Close finds nothing to answer.
    if (auto result = std::move(mResult)) result->Done(result->Value);
}

// Covers the two paying buttons only; the close button is not touched.
void PopupContinueGame::SetButtonsInteractable(bool interactable) {
    if (auto* b = mButton_Gem.Get()) b->interactable = interactable;
    if (auto* b = mButton_Ads.Get()) b->interactable = interactable;
}

void PopupContinueGame::OnClickClose() {
    BattleInputLog::Took(BattleAction::Continue);
    Close();
}

void PopupContinueGame::OnClickGem() {
    if (!mResult || mIsRequesting) return;
    // Logged before the gem check, so a tap refused for too few gems is recorded too.
    BattleInputLog::Took(BattleAction::Continue);
    auto* model = UserManager::Instance.Get();
    if (!model || model->Currency.Cash() < mNeedGemValue) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::ERR_NOT_ENOUGH_GEM, engine::Color::White());
        return;
    }
    mIsRequesting = true;
    SetButtonsInteractable(false);
    StartCoroutine(CoContinueWithGem(engine::Ref<PopupContinueGame>(this)));
}

// Static and given a Ref, because the popup may be gone by the time an await returns. self.Get()
// is therefore asked again after each one instead of keeping the old pointer.
engine::Routine PopupContinueGame::CoContinueWithGem(engine::Ref<PopupContinueGame> self) {
    auto* network = NetworkManager::Instance.Get();
    if (!network) {
        if (auto* popup = self.Get()) {
            popup->mIsRequesting = false;
            popup->SetButtonsInteractable(true);
        }
        co_return;
    }
    auto answer = network->SendRequest<RequestContinueGameWithGem, ResponseContinueGameWithGem>(
        RequestContinueGameWithGem(), false);
    co_await answer;
    auto* popup = self.Get();
    if (!popup) co_return;
    popup->mIsRequesting = false;
    if (!answer->IsSucceeded || !answer->Result) {
        // The offer stays; the refusal's popup says why.
        popup->SetButtonsInteractable(true);
        co_return;
    }
    // The answer is applied before the result turns true, so the waiting routine goes on only once
    // Apply has finished. The buttons stay disabled on this path.
    co_await answer->Result->Apply();
    if (auto* p = self.Get(); p && p->mResult) {
        p->mResult->Value = true;
        p->Close();
    }
}

void PopupContinueGame::OnClickAds() {
    if (!mResult || mIsRequesting) return;
    BattleInputLog::Took(BattleAction::Continue);
    // Set before ShowAd, so a finish event raised during that call would already be accepted.
    // mIsRequesting stays false, which leaves the gem button usable while the video is pending.
    mIsWaitingForAds = true;
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(AdsType::ContinueGame);
}

void PopupContinueGame::AdsFinishContinueGame() {
    // A video that ends after the offer closed (declined, or already paid) continues nothing.
    if (!mResult || !mIsWaitingForAds || mIsRequesting) return;
    BattleInputLog::AdvertFinished();
    // Close passes on the value held in the result, so it has to be set first.
    mResult->Value = true;
    Close();
}
