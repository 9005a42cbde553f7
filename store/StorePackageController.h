// The store's package lists: StorePackageController, the package section at the top of the
// general tab, and StorePackageDialog, a tab of its own (built, though no page holds it yet).
// Both list the store rows of sell type Package on sale now with a sort key, hide a row bought
// up to its limit and today's "Daily Package" once bought, order them by sort key and fill one
// PackageSlot per row from a pool of hidden slots. Each takes up the package purchases made
// from its own slots (PackageFlow.h) and rebuilds its list afterwards.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backend/CombinedPlayerData.h"
#include "backend/PurchaseStore.h"
#include "data/StoreRows.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/EventRecords.h"
#include "store/PackageSlot.h"
#include "store/StoreDialogBase.h"

// The rows to list, in order, with their bought counts set from `inventory`.
std::vector<const StoreProto*> PackageRowsOnSale(const std::vector<InventoryItem>& inventory, bool dailyPackageBought);

class StorePackageController : public engine::Component {
public:
    void Awake() override;
    // Hides the templates and builds the list (a routine the general tab waits for).
    engine::Coroutine Setup();
    engine::Routine CoWaitSetupPackages();
    PackageSlot* CreateOrGetSlot(int designType);
    void ReturnToPool();
    // The package flow of a purchase from this list, then the list rebuilt.
    engine::Routine CoWaitCheckPurchase(std::shared_ptr<PurchaseProduct> product);
    engine::Coroutine PurchasePackage(std::shared_ptr<PurchaseProduct> product);
    bool SellsProduct(const std::string& productName) const;
    const std::vector<engine::Ref<PackageSlot>>& AliveSlots() const { return mList_AliveSlots; }

    std::vector<engine::Ref<PackageSlot>> mPackageSlots;   // templates, by design type

private:
    static engine::Routine CoBuild(engine::Ref<StorePackageController> self);
    static engine::Routine CoPurchase(engine::Ref<StorePackageController> self, std::shared_ptr<PurchaseProduct> product);
    std::vector<engine::Ref<PackageSlot>> mList_AliveSlots;
    std::vector<engine::Ref<PackageSlot>> mList_Slots;
};

class StorePackageDialog : public StoreDialogBase {
public:
    void Awake() override;
    void Close() override;
    void OpenWithNormalized(float normalized) override;
    // Hides the template and builds the list from a fresh inventory (a routine).
    engine::Coroutine Setup();
    PackageSlot* CreateOrGetSlot();
    void ReturnToPool();
    // Handler of PURCHASE_PACKAGES: the flow of a purchase from this tab's slots.
    void PurchaseGem(std::shared_ptr<Event_CommonEventArg> record);
    bool SellsProduct(const std::string& productName) const;
    const std::vector<engine::Ref<PackageSlot>>& AliveSlots() const { return mList_AliveSlots; }

    engine::Ref<PackageSlot> mPackageSlot;

private:
    static engine::Routine CoWaitSetupPackages(engine::Ref<StorePackageDialog> self);
    static engine::Routine CoWaitCheckPurchase(engine::Ref<StorePackageDialog> self, std::shared_ptr<PurchaseProduct> product);
    std::vector<engine::Ref<PackageSlot>> mList_AliveSlots;
    std::deque<engine::Ref<PackageSlot>> mQueue_Slots;
};
