/*
 * Runs both refill popups through one base class, which reads amounts, prices, texts and the video
 * from a row per popup, while the subclasses supply the typed requests and register for their
 * event. The video button sets a flag; the ad-finished event uses the flag up and starts the free
 * claim. The gem button starts a routine that checks the balance, asks for confirmation, sends the
 * purchase and closes the popup. Both routines sit in one task slot, so neither starts while the
 * other runs, and their requests report success through a shared bool.
 */
#include "store/PopupRecharge.h"

#include "backend/AdsManager.h"
#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestStore.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "battle/BattleInfoBase.h"
#include "data/DataManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/WindowManager.h"
#include "lobby/CurrencyController.h"
#include "store/StoreToast.h"

namespace {

bool InBattle() { return engine::SceneManager::Current().ActiveSceneName() == GameInstanceManager::BATTLE_SCENE; }

bool HeartFree() {
    const UserManager* model = UserManager::Instance.Get();
    return model && model->IsCanGetRechargeHeart();
}
bool TicketFree() {
    const UserManager* model = UserManager::Instance.Get();
    return model && model->IsCanGetRechargePVP();
}

// The values are positional, in the order RechargeTwin declares its fields. Amount and price are
// functions, so the settings are read when a popup opens or a purchase starts, not when this
// constant is initialised. The popup keeps a reference to the row, which therefore has to outlive
// it.
const RechargeTwin kHeart{"PopupHeartRecharge",
                          [] { return DataManager::GameSettings().HeartRechargeCount; },
                          [] { return DataManager::GameSettings().HeartPrice; },
                          HeartFree,
                          AdsType::HeartAds,
                          GAME_EVENT::ADS_FINISH_RECHARGE_HEART,
                          StringConstants::BUY_HEART,
                          true,
                          CurrencyType::Heart,
                          true};
// `flies` is false here, so Fly returns before it reads the Gem that fills the next field. The
// last false makes GoToStore raise the lobby's event without asking for the scene.
const RechargeTwin kTicket{"PopupPVPTicketRecharge",
                           [] { return DataManager::GameSettings().PVPTicketBuyRecharge; },
                           [] { return DataManager::GameSettings().PVPTicketRechargePrice; },
                           TicketFree,
                           AdsType::PVPTicket,
                           GAME_EVENT::ADS_FINISH_PVP_TICKET,
                           StringConstants::TICKET_BUY_DESC,
                           false,
                           CurrencyType::Gem,
                           false};

// The free refill: a video already watched, so sent again after a failure to reach the backend.
template <typename TReq, typename TRes>
engine::Routine CoClaimRefill(std::shared_ptr<bool> granted) {
    // A slot shared with the sending routine, which puts the response there. If it is still null
    // after the wait, the refill was not granted and `granted` stays false.
    auto answer = std::make_shared<std::shared_ptr<TRes>>();
    engine::Routine claim = CoSendPaidClaim<TReq, TRes>(TReq{}, answer);
    co_await claim;
    if (!*answer) co_return;
    // The flag is set only after Apply has finished, so the caller hides the button and starts the
    // flight with the answer already applied.
    engine::Coroutine applied = (*answer)->Apply();
    co_await applied;
    *granted = true;
}

// The gem purchase: sent once; a failure is the network layer's popup alone.
template <typename TReq, typename TRes>
engine::Routine CoBuyRefill(std::shared_ptr<bool> bought) {
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<TReq, TRes>(TReq{}, true);
    co_await request;
    // Both are tested because Result is dereferenced next; on either failure `bought` stays false
    // and the popup remains open.
    if (!request->IsSucceeded || !request->Result) co_return;
    engine::Coroutine applied = request->Result->Apply();
    co_await applied;
    *bought = true;
}

void Fly(const RechargeTwin& twin, bool isCountOne) {
    // The flight belongs to the lobby, and the heart popup can also be open in the battle scene.
    if (!twin.flies || InBattle()) return;
    if (auto* flight = CurrencyController::Instance.Get()) flight->Play(twin.fly, isCountOne);
}

}  // namespace

void RechargePopup::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_BuyCount = FindControl<engine::Text>(root, "Text_BuyCount");
    mText_BuyPrice = FindControl<engine::Text>(root, "Text_BuyPrice");
    mObj_FreeButton = FindControlRef(root, "Obj_FreeButton");
}

RechargePopup::Result RechargePopup::OpenPopup() {
    Open();
    if (auto* text = mText_BuyCount.Get()) text->text = engine::Format("X {0}", {mTwin.amount()});
    if (auto* text = mText_BuyPrice.Get()) text->text = std::to_string(mTwin.price());
    // The button's state is taken at opening and not followed while the popup stays open, so
    // OnClickWatchAds asks for the cool-down again.
    if (auto* free = mObj_FreeButton.Get()) free->SetActive(mTwin.freeAvailable());
    RenewWindowResult(mResult);
    return mResult;
}

void RechargePopup::Close() {
    WindowBase::Close();
    // mResult is emptied before the waiter is told, so closing twice completes the result once.
    if (auto result = std::move(mResult)) result->Done();
}

bool RechargePopup::FreeButtonShown() const {
    auto* free = mObj_FreeButton.Get();
    return free && free->ActiveSelf();
}

void RechargePopup::OnClickWatchAds() {
    if (!mTwin.freeAvailable()) {
        ShowStoreToast(StringConstants::ERR_NOT_AVAILABLE_YET);
        return;
    }
    // Set before ShowAd, so that an event raised during that call already finds it.
    mVideoAsked = true;
    if (auto* ads = AdsManager::Instance.Get()) ads->ShowAd(mTwin.adsType);
    else engine::Log::Error(std::string(mTwin.name) + ": no ads service");
}

// Only the popup that asked for the video claims it: the lobby's and the battle's heart popups
// both hear the event.
void RechargePopup::AdsFinished(std::shared_ptr<Event_CommonEventArg>) {
    // The flag is used up by the first event accepted, so a repeated event for the same video
    // claims nothing more.
    if (!mVideoAsked || !mTask.IsDone()) return;
    mVideoAsked = false;
    mTask = StartCoroutine(CoGetFree(engine::Ref<RechargePopup>(this)));
}

// Static, with a Ref in place of `this`: the popup may be gone after a wait, so `self` is tested
// before it is used again.
engine::Routine RechargePopup::CoGetFree(engine::Ref<RechargePopup> self) {
    auto granted = std::make_shared<bool>(false);
    engine::Routine claim = self->CoFreeRefill(granted);
    co_await claim;
    if (!self || !*granted) co_return;
    if (auto* free = self->mObj_FreeButton.Get()) free->SetActive(false);
    Fly(self->mTwin, true);
}

// A second click while the question or the purchase is still open is ignored, so one confirmation
// cannot send two purchases.
void RechargePopup::OnClickGetWithGem() {
    if (!mTask.IsDone()) return;
    mTask = StartCoroutine(CoWaitBuy(engine::Ref<RechargePopup>(this)));
}

// There are two ways to the store. A heart popup in the battle scene leaves the wish in
// NextBattleInfo and changes to the main scene; in the other cases the main scene's event is
// raised.
void RechargePopup::GoToStore() {
    if (auto* windows = WindowManager::Instance.Get()) windows->AllClosePopups();
    if (mTwin.battleStoreWay && InBattle()) {
        auto* instance = GameInstanceManager::Instance.Get();
        if (instance && instance->NextBattleInfo) instance->NextBattleInfo->GoToStore = true;
        // The game's scene change: a bare load would leave the lobby's windows never taken in.
        if (instance) instance->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
        return;
    }
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0.1f);
}

engine::Routine RechargePopup::CoWaitBuy(engine::Ref<RechargePopup> self) {
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    // Read once, so that the balance check and the confirmation use the same number. With a price
    // of 50, a player with 30 gems is offered the way to the store and the routine ends; one with
    // 80 is asked to confirm the 50.
    const int price = self->mTwin.price();
    if (ExtensionComponents::IsNotEnoughCurrency(price, CurrencyType::Gem)) {
        auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::NOT_ENOUGH_GEM_GO_TO_STORE,
                                   StringConstants::MOVE_TO_STORE, StringConstants::CANCEL, true);
        co_await answer;
        if (self && answer->Value) self->GoToStore();
        co_return;
    }
    auto confirm = popups->Open(StringConstants::TITLE_NOTICE, self->mTwin.confirmText, CurrencyType::Gem, price, true);
    co_await confirm;
    if (!self || !confirm->Value) co_return;
    auto bought = std::make_shared<bool>(false);
    engine::Routine buy = self->CoBuyWithGems(bought);
    co_await buy;
    // After a failed purchase the popup stays open, so the player can try again. After a good one
    // it closes first, which completes the opener's wait, and then the flight plays.
    if (!self || !*bought) co_return;
    self->Close();
    Fly(self->mTwin, false);
}

PopupHeartRecharge::PopupHeartRecharge() : RechargePopup(kHeart) {}

void PopupHeartRecharge::Awake() {
    RechargePopup::Awake();
    // Each twin registers a handler of its own class for its own event; both handlers lead to
    // AdsFinished.
    EventManager::Register<&PopupHeartRecharge::AdsFinishGetChest>(this, GAME_EVENT::ADS_FINISH_RECHARGE_HEART);
}

engine::Routine PopupHeartRecharge::CoFreeRefill(std::shared_ptr<bool> granted) {
    // Not a coroutine itself: it picks the request and response types and returns the helper's
    // routine, which CoGetFree awaits.
    return CoClaimRefill<RequestRechargeHeartWithAds, ResponseRechargeHeartWithAds>(std::move(granted));
}

engine::Routine PopupHeartRecharge::CoBuyWithGems(std::shared_ptr<bool> bought) {
    return CoBuyRefill<RequestRechargeHeart, ResponseRechargeHeart>(std::move(bought));
}

PopupPVPTicketRecharge::PopupPVPTicketRecharge() : RechargePopup(kTicket) {}

void PopupPVPTicketRecharge::Awake() {
    RechargePopup::Awake();
    EventManager::Register<&PopupPVPTicketRecharge::AdsFinishPvPTicket>(this, GAME_EVENT::ADS_FINISH_PVP_TICKET);
}

engine::Routine PopupPVPTicketRecharge::CoFreeRefill(std::shared_ptr<bool> granted) {
    return CoClaimRefill<RequestGetFreePVPTicket, ResponseGetFreePVPTicket>(std::move(granted));
}

engine::Routine PopupPVPTicketRecharge::CoBuyWithGems(std::shared_ptr<bool> bought) {
    return CoBuyRefill<RequestRechargePVPTicket, ResponseRechargePVPTicket>(std::move(bought));
}
