/*
 * Fills the two kinds of chest slot from the user's daily summon and from store rows. Awake finds
 * the controls that Setup writes to, and Setup decides first whether the slot is shown, leaving a
 * hidden one's texts and images untouched. Setup can be called again and shows the slot once its
 * data allows.
 */
#include "store/StoreChestSlots.h"

#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "engine/Log.h"
#include "framework/BundleImageLoading.h"
#include "framework/ControlLookup.h"
#include "framework/StringTable.h"
#include "store/PotRules.h"

void FreeChestSlot::Awake() {
    auto& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mObj_Free = FindControlRef(root, "Obj_Free");
    mObj_BuySuccess = FindControlRef(root, "Obj_BuySuccess");
}

void FreeChestSlot::Setup() {
    // Cleared first so that a slot hidden below does not keep the previous chest's ID.
    mChestID = 0;
    mIsBuy = false;
    const UserManager* model = UserManager::Instance.Get();
    // The day's free chest is the offer's one entry; a day without one shows no slot.
    const ChestProto* chest = nullptr;
    if (model && model->DailySummon && !model->DailySummon->FreeChest.empty()) {
        // The entry's key is the chest ID and its value tells whether it was taken.
        const auto& [id, taken] = *model->DailySummon->FreeChest.begin();
        chest = DataManager::Chests().Find(id);
        if (!chest) engine::Log::Error("FreeChestSlot: the free chest " + std::to_string(id) + " has no chest row");
        mIsBuy = taken;
    }
    gameObject().SetActive(chest != nullptr);
    if (!chest) return;
    mChestID = chest->ID;
    if (auto* icon = mImage_Icon.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, chest->BundleName, chest->ResourceName);
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(chest->Name);
    // Exactly one of the two marks is shown.
    if (auto* taken = mObj_BuySuccess.Get()) taken->SetActive(mIsBuy);
    if (auto* free = mObj_Free.Get()) free->SetActive(!mIsBuy);
}

void ChargeChestSlot::Awake() {
    auto& root = gameObject();
    mImage_Icon = FindControl<engine::Image>(root, "Image_Icon");
    mText_Charge = FindControl<engine::Text>(root, "Text_Charge");
    mText_Name = FindControl<engine::Text>(root, "Text_Name");
    mGlowSlot = FindControl<PotParticleSlot>(root, "GlowSlot");
    mParticleSlot = FindControl<PotParticleSlot>(root, "ParticleSlot");
}

void ChargeChestSlot::Setup(const StoreProto& row) {
    // Keeps the row's address, not a copy, so the row must outlive the slot. It is set even when
    // the slot ends up hidden.
    mProtoData = &row;
    const ChestProto* chest = PotChestOf(row);
    // The parsed number only decides whether the slot is offered; the label shows the row's own
    // text.
    const bool priced = WholePrice(row.Price).has_value();
    if (!priced)
        engine::Log::Error("ChargeChestSlot: store row " + std::to_string(row.ID) + " has the price '" + row.Price +
                           "', not a whole number of gems; it is not offered");
    gameObject().SetActive(chest && priced);
    if (!chest || !priced) return;
    if (auto* price = mText_Charge.Get()) price->text = row.Price;
    if (auto* name = mText_Name.Get()) name->text = StringTable::GetString(row.Name);
    for (auto* slot : {mGlowSlot.Get(), mParticleSlot.Get()})
        if (slot) slot->Setup(chest->ChestType);
    // Picture and name come from the store row, while the effects follow the chest's type.
    if (auto* icon = mImage_Icon.Get())
        mIconLoad = ExtensionComponents::LoadImageAsync(this, icon, row.BundleName, row.IconName);
}
