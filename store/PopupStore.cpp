/*
 * Deals rows of the store table to two sets of slots, and lets a list cell start a purchase. Awake
 * collects the numbered slots, OpenPopup fills them by sell type, and Close completes the opener's
 * result. The list cell works apart from the popup: it keeps the product name of its latest row
 * for the buy click.
 */
#include "store/PopupStore.h"

#include "backend/IAPManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

namespace {
// With 4 slots and 3 matching rows, slots 0 to 2 are filled and slot 3 is hidden; with 5 rows the
// fifth is left out.
template <typename Slot>
void Fill(std::vector<engine::Ref<Slot>>& slots, SellType type) {
    size_t i = 0;
    for (const auto& [id, row] : DataManager::Stores()) {
        if (row.SellType != type || i >= slots.size()) continue;
        if (auto* slot = slots[i].Get()) slot->SetupData(row);
        ++i;
    }
    for (; i < slots.size(); ++i)
        if (auto* slot = slots[i].Get()) slot->gameObject().SetActive(false);
}
}  // namespace

void PopupStore::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    // The first number not found ends the search, so the names must run from 0 without a gap: with
    // 0, 1 and 3 present, only two slots are taken.
    for (int i = 0;; ++i) {
        auto slot = FindControl<GemSlot>(root, "GemSlots_" + std::to_string(i));
        if (!slot) break;
        mGemSlots.push_back(slot);
    }
    for (int i = 0;; ++i) {
        auto slot = FindControl<GoldSlot>(root, "GoldSlots_" + std::to_string(i));
        if (!slot) break;
        mGoldSlots.push_back(slot);
    }
}

PopupStore::Result PopupStore::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    Fill(mGemSlots, SellType::Gem);
    Fill(mGoldSlots, SellType::Gold);
    return mResult;
}

void PopupStore::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}

void StoreListCell::Awake() {
    ReuseCell::Awake();
    mText_Name = FindControl<engine::Text>(gameObject(), "Text_Name");
}

void StoreListCell::UpdateContent(const StoreProto& row) {
    mProductID = row.InAppID;
    mProductName = row.ProductName;
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);
}

void StoreListCell::OnClickBuy() {
    // Covers a cell that has had no row yet and a row without a product name.
    if (mProductName.empty()) return;
    if (auto* iap = IAPManager::Instance.Get()) iap->Purchase(mProductName, PurchaseType::Gem);
    else engine::Log::Error("StoreListCell: no purchase service to buy " + mProductName);
}
