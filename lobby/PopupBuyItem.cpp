/*
 * Walks a purchase from the opened item row to the applied answer. OpenPopup stores the row and
 * fills the texts and pictures; the two buy buttons start the same CoBuyItems with a different
 * flag. That routine checks the gold, asks to confirm, sends the request and applies the answer
 * before closing. Close completes the result the opener waits on, whether or not something was
 * bought.
 */
#include "lobby/PopupBuyItem.h"

#include <string>

#include "backend/ExtensionComponents.h"
#include "backend/RequestBattles.h"
#include "backend/ResponseBattles.h"
#include "engine/Format.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/WindowManager.h"
#include "lobby/LobbyCalls.h"

void PopupBuyItem::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Desc = FindControl<engine::Text>(root, "Text_Desc");
    mImage_Item = FindControlArray<engine::Image>(root, "Image_Item");
    mText_Price = FindControl<engine::Text>(root, "Text_Price");
    mText_BundlePrice = FindControl<engine::Text>(root, "Text_BundlePrice");
    mText_BundleCount = FindControl<engine::Text>(root, "Text_BundleCount");
}

PopupBuyItem::Result PopupBuyItem::OpenPopup(const ItemProto& proto) {
    Open();
    mProtoData = proto;
    if (auto* text = mText_Desc.Get()) text->text = StringTable::GetString(proto.Desc);
    // Every linked picture shows the same icon, loaded asynchronously, so it may appear after the
    // popup does.
    for (auto& image : mImage_Item)
        if (auto* i = image.Get()) ExtensionComponents::LoadImageAsync(this, i, proto.BundleName, proto.IconName);
    if (auto* text = mText_BundleCount.Get()) text->text = engine::Format("X {0}", proto.BundleCount);
    if (auto* text = mText_Price.Get()) text->text = std::to_string(proto.Price);
    if (auto* text = mText_BundlePrice.Get()) text->text = std::to_string(proto.BundlePrice);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupBuyItem::Close() {
    WindowBase::Close();
    // Emptying mResult before Done means a repeated Close finds nothing left to complete.
    if (auto result = std::move(mResult)) result->Done();
}

void PopupBuyItem::OnClickBuy() {
    StartCoroutine(CoBuyItems(false));
}

void PopupBuyItem::OnClickBuyBundle() {
    StartCoroutine(CoBuyItems(true));
}

engine::Routine PopupBuyItem::CoBuyItems(bool isBundle) {
    if (!mProtoData) co_return;
    // A copy, because the routine waits several times and another OpenPopup could replace the
    // stored row in between.
    const ItemProto row = *mProtoData;
    // With a Price of 100, a BundlePrice of 450 and a BundleCount of 5, the bundle button checks
    // for 450 gold and requests 5 pieces; the single button checks for 100 and requests 1.
    const int price = isBundle ? row.BundlePrice : row.Price;
    const int count = isBundle ? row.BundleCount : 1;
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    if (ExtensionComponents::IsNotEnoughCurrency(price, CurrencyType::Gold)) {
        auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::NOT_ENOUGH_GOLD_GO_TO_STORE,
                                   StringConstants::MOVE_TO_STORE, StringConstants::CANCEL, true);
        co_await answer;
        if (answer->Value) {
            // Popups are closed before the move is announced, so they do not stay open over the
            // store.
            if (auto* windows = WindowManager::Instance.Get()) windows->AllClosePopups();
            EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0);
        }
        co_return;
    }
    auto confirm = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::WOULD_YOU_BUY, StringConstants::CONFIRM,
                                StringConstants::CANCEL, true);
    co_await confirm;
    if (!confirm->Value) {
        co_return;
    }
    // The request carries the item ID and the piece count but no price; the local price serves
    // just the gold check above.
    auto request = LobbyCalls::Send<RequestBuyStageItems, ResponseBuyStageItems>(RequestBuyStageItems(row.ID, count), true);
    co_await request;
    if (!LobbyCalls::Succeeded(request)) co_return;   // the network layer has shown its popup
    // Waited for before Close, so the opener resumes after the new counts and gold have been
    // applied. A refused confirmation or failed request leaves the popup open instead.
    co_await LobbyCalls::CoApply(request->Result);
    Close();
}
