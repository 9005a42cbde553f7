/*
 * Fills the gem-pack and gold offers of the store from store rows. Awake finds the child controls
 * by name and SetupData writes to those it found, skipping missing ones, so Awake has to run first
 * for anything to show. Each slot keeps a pointer to its row, not a copy, so the row must stay
 * alive as long as the slot uses it.
 */
#include "store/StoreCurrencySlots.h"

#include "backend/IAPManager.h"
#include "backend/UserManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"

// With a DoubleEventCount of 2, holding one item still doubles the pack (1 < 2) and holding two
// does not. A count of 0 gives no bonus. Without a player model the held count stays 0.
bool IsGemPackDoubled(const StoreProto& row) {
    const UserManager* model = UserManager::Instance.Get();
    int held = 0;
    if (model)
        for (const auto& item : model->Inventories) held += item.DisplayName == row.ProductName;
    return held < row.DoubleEventCount;
}

void GemSlot::Awake() {
    auto& root = gameObject();
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mObj_DoubleEvent = FindControlRef(root, "Obj_DoubleEvent");
    mText_BonusCount = FindControl<engine::Text>(root, "Text_BonusCount");
    mPurchaseButton = FindControl<PurchaseButton>(root, "Button_Buy");
}

void GemSlot::SetupData(const StoreProto& row) {
    mProtoData = &row;
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);
    if (auto* icon = mImage_Icon.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, row.BundleName, row.IconName);
    if (auto* bonus = mText_BonusCount.Get()) bonus->text = engine::Format("+ {0}", {row.GemCount});
    if (auto* badge = mObj_DoubleEvent.Get()) badge->SetActive(IsGemPackDoubled(row));
    if (auto* button = mPurchaseButton.Get()) button->Setup(row.ProductName);
}

// Answers from the badge's own active flag and does not count the inventory again; without a badge
// it is false.
bool GemSlot::DoubleEventShown() const {
    auto* badge = mObj_DoubleEvent.Get();
    return badge && badge->ActiveSelf();
}

void GoldSlot::Awake() {
    auto& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_Price = FindControl<engine::Text>(root, "Text_Price");
}

void GoldSlot::SetupData(const StoreProto& row) {
    mProtoData = &row;
    // The price is shown as the row's text, unparsed; SetupGolds checks that it is a whole number
    // before calling this.
    if (auto* price = mText_Price.Get()) price->text = row.Price;
    if (auto* icon = mImage_Icon.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, row.BundleName, row.IconName);
}
