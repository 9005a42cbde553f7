// The general tab's gem packs and gold offers, and what follows a finished gem or package
// purchase.
#include <algorithm>
#include <any>

#include "backend/ExtensionComponents.h"
#include "backend/NetworkManager.h"
#include "backend/RequestStore.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "engine/Log.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/CurrencyController.h"
#include "store/StoreGeneralDialog.h"
#include "store/PackageFlow.h"
#include "store/StoreToast.h"

namespace {

// Hides each slot from index first to the end, so offers left over from an earlier fill do not
// stay on screen. Null slots are skipped, and a first equal to the size hides nothing.
template <typename Slot>
void HideFrom(std::vector<engine::Ref<Slot>>& slots, size_t first) {
    for (size_t i = first; i < slots.size(); ++i)
        if (auto* slot = slots[i].Get()) slot->gameObject().SetActive(false);
}

void Fly(CurrencyType type) {
    if (auto* flight = CurrencyController::Instance.Get()) flight->Play(type, false);
}

}  // namespace

// Rows and slots are paired by index, so a missing slot still uses up its row. With packs of 100,
// 200 and 300 gems and the second slot null, the first slot shows 100, the third 300, and the 200
// pack is not shown.
void StoreGeneralDialog::SetupGems() {
    std::vector<const StoreProto*> rows;
    for (const auto& [id, row] : DataManager::Stores())
        if (row.SellType == SellType::Gem) rows.push_back(&row);
    // The sort puts the smallest pack first; being stable, it keeps table order between packs of
    // equal GemCount.
    std::stable_sort(rows.begin(), rows.end(), [](const StoreProto* a, const StoreProto* b) { return a->GemCount < b->GemCount; });
    size_t i = 0;
    for (; i < mGemSlots.size() && i < rows.size(); ++i)
        if (auto* slot = mGemSlots[i].Get()) {
            // This also runs after purchases, so a slot hidden by an earlier pass has to be
            // switched on again.
            slot->gameObject().SetActive(true);
            slot->SetupData(*rows[i]);
        }
    HideFrom(mGemSlots, i);
}

// Takes the gold rows in table order, without sorting. A row whose price is not whole still uses
// its slot, which is then hidden, so later offers do not move up into its place.
void StoreGeneralDialog::SetupGolds() {
    size_t i = 0;
    for (const auto& [id, row] : DataManager::Stores()) {
        if (row.SellType != SellType::Gold) continue;
        if (i >= mGoldSlots.size()) break;
        auto* slot = mGoldSlots[i++].Get();
        if (!slot) continue;
        // Gold is sold only at a whole gem price.
        const bool priced = WholePrice(row.Price).has_value();
        if (!priced)
            engine::Log::Error("StoreGeneralDialog: gold row " + std::to_string(row.ID) + " has the price '" + row.Price +
                               "', not a whole number of gems; it is not offered");
        slot->gameObject().SetActive(priced);
        if (priced) slot->SetupData(row);
    }
    HideFrom(mGoldSlots, i);
}

// The click carries a slot index, but the purchase is started with the row's ID. Storing the
// coroutine in mTask is what makes IsBusy turn away further clicks until it ends.
void StoreGeneralDialog::OnClickGold(int index) {
    if (index < 0 || index >= static_cast<int>(mGoldSlots.size()) || !mGoldSlots[index] || IsBusy()) return;
    const StoreProto* row = mGoldSlots[index]->ProtoData();
    if (!row) return;
    mTask = StartCoroutine(CoBuyGold(engine::Ref<StoreGeneralDialog>(this), row->ID));
}

// Looks the row up again by ID and parses its price anew, then goes through balance check,
// question and request in that order. Each early return leaves the player's gold and gems as they
// were.
engine::Routine StoreGeneralDialog::CoBuyGold(engine::Ref<StoreGeneralDialog> self, int storeId) {
    const StoreProto* row = DataManager::Stores().Find(storeId);
    auto price = row ? WholePrice(row->Price) : std::nullopt;
    if (!price) co_return;
    // The balance is tested before the question, so a player who cannot pay gets a toast and no
    // popup or request.
    if (ExtensionComponents::IsNotEnoughCurrency(*price, CurrencyType::Gem)) {
        ShowStoreToast(StringConstants::ERR_NOT_ENOUGH_GEM);
        co_return;
    }
    auto* popup = GlobalPopupManager::Instance.Get();
    if (!popup) co_return;
    auto answer = popup->Open(StringTable::GetString(StringConstants::TITLE_NOTICE),
                              StringTable::GetStringFormatKey(StringConstants::WOULD_YOU_BUY_ANY,
                                                              StringTable::GetString(row->Name)),
                              CurrencyType::Gem, *price, StringConstants::CANCEL, true);
    co_await answer;
    if (!answer->Value) co_return;
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) co_return;
    auto request = network->SendRequest<RequestBuyGold, ResponseBuyGold>(RequestBuyGold(storeId), true);
    co_await request;
    // A failed or empty answer ends here, so neither Apply nor the gold flight runs for a purchase
    // that did not go through.
    if (!request->IsSucceeded || !request->Result) co_return;
    request->Result->Apply();
    Fly(CurrencyType::Gold);
}

// This follow-up is not stored in mTask, so it runs even while a gold, card or free-chest task is
// under way, and does not block one.
void StoreGeneralDialog::PurchaseGem(std::shared_ptr<Event_CommonEventArg> record) {
    auto product = PurchasedProductOf(record);
    if (!product) return;
    StartCoroutine(CoWaitCheckPurchase(engine::Ref<StoreGeneralDialog>(this), product));
}

// The purchase service has recorded and granted the pack before it tells the store (IAPManager);
// sending the credit again here would only be refused, so the tab shows the gems and re-reads
// the inventory for the packs' double-bonus badges.
engine::Routine StoreGeneralDialog::CoWaitCheckPurchase(engine::Ref<StoreGeneralDialog> self,
                                                         std::shared_ptr<PurchaseProduct> product) {
    (void)product;
    Fly(CurrencyType::Gem);
    engine::Routine inventory = CoReadInventory();
    co_await inventory;
    // The badges count inventory items, so they are redrawn after the read has ended. With a
    // DoubleEventCount of 1, a first purchase takes the count from 0 to 1, and 1 < 1 turns the
    // badge off.
    if (self) self->SetupGems();
}

// Only while the tab is on screen and lists the package; another screen, or the lobby's next entry,
// takes up any other purchase.
void StoreGeneralDialog::PurchasePackage(std::shared_ptr<Event_CommonEventArg> record) {
    // ClaimPackagePurchase stands last in the condition, so short-circuiting keeps this tab from
    // claiming a purchase that it would then not handle.
    auto product = PurchasedProductOf(record);
    auto* packages = mPackages.Get();
    if (!product || !packages || !IsOnScreen(gameObject()) || !packages->SellsProduct(product->definition.id) ||
        !ClaimPackagePurchase(product))
        return;
    StartCoroutine(CoWaitPurchasePackage(engine::Ref<StoreGeneralDialog>(this), product));
}

// Keeps the sections hidden while the package flow runs. The package controller rebuilds its own
// slots at the end of that flow, and SetupSections then refills the other offers.
engine::Routine StoreGeneralDialog::CoWaitPurchasePackage(engine::Ref<StoreGeneralDialog> self,
                                                           std::shared_ptr<PurchaseProduct> product) {
    self->ShowSections(false);
    if (auto* packages = self->mPackages.Get()) {
        engine::Routine purchase = packages->CoWaitCheckPurchase(product);
        co_await purchase;
    }
    // The tab may be gone after the wait, so the reference is tested before it is used again.
    if (!self) co_return;
    self->ShowSections(true);
    self->SetupSections();
}
