/*
 * Rewrites the bar's texts from the user model on each update, so a balance change needs no notice
 * to reach them. The store buttons raise one shared event and differ only in the position they
 * pass, while the heart button starts a routine that waits on the lobby's recharge hook.
 */
#include "lobby/TopCurrency.h"

#include <cmath>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/TimeSpanFormat.h"
#include "lobby/LobbyHooks.h"

void TopCurrency::Awake() {
    CanvasBehaviour::Awake();
    RegisterEventHandlers();
    auto& root = gameObject();
    mText_Cash = FindControl<engine::Text>(root, "Text_Cash");
    mText_Gold = FindControl<engine::Text>(root, "Text_Gold");
    mText_Heart = FindControl<engine::Text>(root, "Text_Heart");
    mText_TimeHeart = FindControl<engine::Text>(root, "Text_TimeHeart");
    // Emptied so that no template text shows while there is no user model to read.
    for (auto* text : {mText_Cash.Get(), mText_Gold.Get(), mText_Heart.Get(), mText_TimeHeart.Get()})
        if (text) text->text.clear();
}

std::string TopCurrency::HeartTimerText(int hearts, int maxHearts, float remainSeconds) {
    // Written as a negated comparison so that a remainder that is not a number also reads "00:00".
    if (hearts >= maxHearts || !(remainSeconds > 0)) return "00:00";
    // Rounded down to whole seconds: 59.9 is formatted as 59, and 0.4 as 0.
    return ExtensionComponents::FormatTimeSpan(static_cast<int>(std::floor(remainSeconds)));
}

void TopCurrency::Update() {
    auto* model = UserManager::Instance.Get();
    if (!model) return;
    const CurrencyData& wallet = model->Currency;
    if (auto* t = mText_Cash.Get()) t->text = std::to_string(wallet.Cash());
    if (auto* t = mText_Gold.Get()) t->text = std::to_string(wallet.Gold);
    if (auto* t = mText_Heart.Get()) t->text = std::to_string(wallet.Heart);
    if (auto* t = mText_TimeHeart.Get())
        t->text = HeartTimerText(wallet.Heart, DataManager::GameSettings().HeartMaxCount, model->RemainHeartSec());
}

void TopCurrency::OnClickGem() { EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, GEM_STORE_POSITION); }
void TopCurrency::OnClickGold() {
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, GOLD_STORE_POSITION);
}
void TopCurrency::OnClickRechargeHeart() { StartCoroutine(CoWaitRechargeHeart()); }

engine::Routine TopCurrency::CoWaitRechargeHeart() {
    auto recharge = LobbyHooks::Call(LobbyHooks::OpenHeartRecharge, "OpenHeartRecharge");
    co_await recharge;
}
