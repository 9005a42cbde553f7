/*
 * Shows the bell store table as a recycled list and runs a purchase from it. A cell only displays
 * its row and passes a tap up to the popup, which checks bells and purchase limit, asks for
 * confirmation, sends the request and applies the reply before showing what was won. Bell balance
 * and purchase counts are read from the user model each time, so a refresh after the purchase is
 * what brings the labels, prices and sold-out marks up to date.
 */
#include "store/PopupBellStore.h"

#include <string>

#include "backend/CardData.h"
#include "backend/NetworkManager.h"
#include "backend/RequestChests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"
#include "framework/GlobalPopupManager.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/LobbyHooks.h"
#include "store/PackageFlow.h"
#include "store/StoreToast.h"

namespace {

// Without a user model the balance counts as 0, so any row with a price above that shows as too
// dear and cannot be bought.
int Bells() {
    const UserManager* model = UserManager::Instance.Get();
    return model ? model->Currency.HonorBell : 0;
}

// The purchases made of a row; none when never bought.
std::optional<int> BoughtCount(int rowId) {
    // A missing model also gives none, so a caller cannot tell it from a row that was never
    // bought.
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return std::nullopt;
    auto it = model->BellItemBuyList.find(rowId);
    if (it == model->BellItemBuyList.end()) return std::nullopt;
    return it->second;
}

// Takes null because callers pass the result of Parent() straight in.
void SetShown(engine::Transform* at, bool shown) {
    if (at) at->gameObject().SetActive(shown);
}

}  // namespace

// ---- row ----

void BellStoreListCell::Awake() {
    ReuseCell::Awake();
    auto& root = gameObject();
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mImage_Skin = FindControl<engine::Image>(root, "Image_Skin");
    mText_Price = FindControl<engine::Text>(root, "Text_Price");
    mText_JustOneLimit = FindControl<engine::Text>(root, "Text_JustOneLimit");
    mObj_BuyFinish = FindControlRef(root, "Obj_BuyFinish");
}

// Cells are reused while the list scrolls, so what the last row may have changed (icon, skin
// frame, sold-out mark, price) is put back first, then set for this row's type, and the purchase
// count has the last word. The row is copied into the cell, and that copy is what a tap on buy
// uses.
void BellStoreListCell::UpdateContent(const BellStoreProto& row) {
    mProtoData = row;
    auto* limit = mText_JustOneLimit.Get();
    if (limit) {
        limit->text = StringTable::GetStringFormatKey(StringConstants::LIMIT_DESC, 1);
        SetShown(limit->transform().Parent(), row.LimitCount == 1);
    }
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);
    auto* icon = mImage_Icon.Get();
    auto* skin = mImage_Skin.Get();
    auto* price = mText_Price.Get();
    // The skin picture sits two levels inside its frame, and it is the outer object that is shown
    // or hidden.
    auto* skinFrame = skin && skin->transform().Parent() ? skin->transform().Parent()->Parent() : nullptr;
    if (icon) icon->gameObject().SetActive(true);
    SetShown(skinFrame, false);
    if (auto* finish = mObj_BuyFinish.Get()) finish->SetActive(false);
    if (price) SetShown(price->transform().Parent(), true);

    const ResourceManager* art = ResourceManager::Instance.Get();
    mLoad = engine::Coroutine();
    switch (row.ItemType) {
        case RewardItemType::Gem:
            if (icon && art) icon->sprite = art->CurrencyGem;
            break;
        case RewardItemType::Gold:
            if (!icon) break;
            // Two amounts have pictures of their own: 1000 takes gold_grade01 and 10000
            // gold_grade02. Any other amount, such as 5000, gets the plain gold icon.
            if (row.ItemCount == 1000 || row.ItemCount == 10000)
                mLoad = ExtensionComponents::LoadImageAsync(this, icon, "Store",
                                                            row.ItemCount == 1000 ? "gold_grade01" : "gold_grade02");
            else if (art) icon->sprite = art->CurrencyGold;
            break;
        case RewardItemType::Chest:
            if (const ChestProto* chest = DataManager::Chests().Find(row.ItemID); chest && icon)
                mLoad = ExtensionComponents::LoadImageAsync(this, icon, chest->BundleName, chest->ResourceName);
            else if (!chest)
                engine::Log::Error("Bell row " + std::to_string(row.ID) + " names chest " + std::to_string(row.ItemID) +
                                   ", which the chest table lacks");
            break;
        case RewardItemType::Heart:
            if (icon && art) icon->sprite = art->CurrencyHeart;
            break;
        case RewardItemType::Card:
            // The card's own art, not whatever the recycled cell showed before.
            if (icon) mLoad = ExtensionComponents::LoadImageAsync(this, icon, BundleNames::Card, CardData(row.ItemID, 0).ResourceName());
            break;
        case RewardItemType::UpgradeBead:
            if (icon && art) icon->sprite = art->CurrencyBead;
            break;
        case RewardItemType::Skin:
            // A skin is shown in its own frame, so the common icon gives way to it. The reset at
            // the top of this method brings the icon back when the cell is reused for another
            // type.
            if (icon) icon->gameObject().SetActive(false);
            SetShown(skinFrame, true);
            if (const CharacterSkinProto* row_ = DataManager::CharacterSkins().Find(row.ItemID); row_ && skin)
                mLoad = ExtensionComponents::LoadImageAsync(this, skin, BundleNames::Card, row_->ResourcesName + "_S1");
            break;
        default: break;
    }
    if (price) {
        price->text = std::to_string(row.Price);
        // Red means too few bells. Having exactly the price is enough: 50 bells against a price of
        // 50 stays white, as the check in PopupBellStore::OnClickBuy also lets it pass.
        price->color = Bells() < row.Price ? engine::Color{0.95f, 0.25f, 0.25f, 1} : engine::Color::White();
    }
    // This has to come after the defaults above, which it overrides. With a limit of 3, two
    // purchases keep the price on show; the third hides it and shows the sold-out mark. A row
    // never bought keeps the defaults.
    if (auto bought = BoughtCount(row.ID)) {
        if (auto* finish = mObj_BuyFinish.Get()) finish->SetActive(*bought >= row.LimitCount);
        if (price) SetShown(price->transform().Parent(), *bought < row.LimitCount);
        if (limit) SetShown(limit->transform().Parent(), *bought > row.LimitCount);
    }
}

void BellStoreListCell::OnClickBuy() {
    if (auto* popup = GetComponentInParent<PopupBellStore>()) popup->OnClickBuy(this);
}

// ---- popup ----

void PopupBellStore::Awake() {
    WindowBase::Awake();
    mScrollView = FindControl<BellStoreScrollView>(gameObject(), "ScrollView");
    mText_BellCount = FindControl<engine::Text>(gameObject(), "Text_BellCount");
}

PopupBellStore::Result PopupBellStore::OpenPopup() {
    Open();
    Refresh();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupBellStore::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}

// Rebuilds the whole list from the table, so every visible cell works out its price colour and
// sold-out state again after a purchase.
void PopupBellStore::Refresh() {
    if (auto* text = mText_BellCount.Get()) text->text = std::to_string(Bells());
    std::vector<BellStoreProto> rows;
    for (const auto& [id, row] : DataManager::BellStores()) rows.push_back(row);
    if (auto* list = mScrollView.Get()) list->SetCellData(std::move(rows));
}

void PopupBellStore::OnClickBuy(BellStoreListCell* cell) {
    // The task runs from the confirmation to the end of the reveal, so a second tap anywhere in
    // that time is ignored and two purchases cannot overlap.
    if (!cell || !mTask.IsDone()) return;
    const BellStoreProto& row = cell->ProtoData();
    if (Bells() < row.Price) {
        ShowStoreToast(StringConstants::ERR_NOT_ENOUGH_HONOR_BELL);
        return;
    }
    if (auto bought = BoughtCount(row.ID); bought && *bought >= row.LimitCount) return;
    // The coroutine takes the row by value. `row` here refers into the cell, which may be showing
    // another row by the time the player has confirmed.
    mTask = StartCoroutine(CoWaitBuy(engine::Ref<PopupBellStore>(this), row));
}

engine::Routine PopupBellStore::CoWaitBuy(engine::Ref<PopupBellStore> self, BellStoreProto row) {
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    auto confirm = popups->Open(StringTable::GetString(StringConstants::TITLE_NOTICE),
                                StringTable::GetStringFormatKey(StringConstants::WOULD_YOU_BUY_ANY, StringTable::GetString(row.Name)),
                                CurrencyType::HonorBell, row.Price, StringConstants::CANCEL, true);
    co_await confirm;
    // Stops if the popup was destroyed during the question or the player declined; nothing has
    // been sent up to this point.
    if (!self || !confirm->Value) co_return;
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestBuyBellItem, ResponseBuyBellItem>(RequestBuyBellItem(row.ID), true);
    co_await request;
    // The popup is not checked here on purpose of the purchase itself: once the backend has
    // granted it, the reply is applied and its skin and chests are shown even if the popup is
    // gone. Only the refresh at the end needs the popup.
    if (request->IsSucceeded && request->Result) {
        std::shared_ptr<ResponseBuyBellItem> reply = request->Result;
        // Applying is awaited first, so the skin and chest windows open on a model that already
        // went through the reply.
        engine::Coroutine applied = reply->Apply();
        co_await applied;
        if (reply->SkinData) {
            auto shown = LobbyHooks::Call(LobbyHooks::OpenNewSkin, "OpenNewSkin", row.ItemID);
            co_await shown;
        }
        engine::Routine chests = CoOpenGrantedChests(reply->Chests, false);
        co_await chests;
    }
    // Reached after a failed request too, so the list then shows whatever the model holds.
    if (self) self->Refresh();
}
