/*
 * Lists the packages on sale, for the general tab's section and for the package tab, and follows
 * up their purchases. Both pick rows with PackageRowsOnSale and show them in pooled slots stacked
 * in a column; a rebuild first returns the shown slots to the pool. The section reads the player
 * model's inventory and has a pool matched by design, while the tab fetches an inventory of its
 * own and uses one design. After a purchase each runs the package flow and then builds its list
 * again.
 */
#include "store/StorePackageController.h"

#include <algorithm>

#include "backend/NetworkManager.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "framework/ControlLookup.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "store/PackageFlow.h"
#include "store/StoreCountdown.h"
#include "store/StoreTemplates.h"

namespace {

constexpr const char* kDailyPackage = "Daily Package";

// Takes the first store row with this product name, and gives 0 when there is none.
int SkinOf(const std::string& productName) {
    for (const auto& [id, row] : DataManager::Stores())
        if (row.ProductName == productName) return row.SkinID;
    return 0;
}

template <typename Slots>
bool AnySells(const Slots& slots, const std::string& productName) {
    return std::any_of(slots.begin(), slots.end(), [&](const engine::Ref<PackageSlot>& slot) {
        auto* s = slot.Get();
        return s && s->ProductName() == productName;
    });
}

// Gives null when the template could not be instantiated or the copy has no PackageSlot; callers
// then leave that row out.
PackageSlot* Copy(const std::string& path, engine::GameObject* parent) {
    auto copy = engine::Instantiate(engine::Resources::Load(path), parent);
    if (!copy) return nullptr;
    copy->transform().localPosition = {0, 0, 0};
    return copy->GetComponent<PackageSlot>();
}

// The `index`th slot of the list, below the first slot's place (the template's).
void PlaceInColumn(PackageSlot& slot, size_t index, const PackageSlot* first) {
    auto* rect = slot.gameObject().GetComponent<engine::RectTransform>();
    auto* top = first ? first->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !top) return;
    engine::Vector2 place = top->AnchoredPosition();
    // Each step down is the first slot's height plus a gap of 10. With the first slot at y = -20
    // and a height of 300, index 2 lands at -20 - 2 * 310 = -640.
    place.y -= static_cast<float>(index) * (top->sizeDelta.y + 10);
    rect->SetAnchoredPosition(place);
}

}  // namespace

// The result points into the store table, so it is valid only as long as the table's rows are.
// Besides choosing rows, the call updates their BuyCount.
std::vector<const StoreProto*> PackageRowsOnSale(const std::vector<InventoryItem>& inventory, bool dailyPackageBought) {
    const engine::DateTime now = engine::DateTime::Now();
    std::vector<const StoreProto*> rows;
    for (const auto& [id, row] : DataManager::Stores()) {
        // A Sort of 0 keeps a package off sale whatever its dates say.
        if (row.SellType != SellType::Package || row.Sort == 0) continue;
        auto start = row.StartTime();
        auto end = row.EndTime();
        // Both ends are exclusive: a package is not yet on sale at the exact start time and no
        // longer on sale at the exact end time. A missing start or end leaves that side open.
        if (start && !(LocalDateTime(*start) < now)) continue;
        if (end && !(now < LocalDateTime(*end))) continue;
        // The count is stored in the table's own row, where the limit test below reads it. Rows
        // skipped above keep the count of an earlier call.
        row.BuyCount = static_cast<int>(std::count_if(inventory.begin(), inventory.end(),
                                                      [&](const InventoryItem& item) { return item.ItemId == row.InAppID; }));
        // The daily package is ruled by the player's bought flag as well as by its limit, so it
        // can leave the list before its count reaches the limit.
        if (row.ProductName == kDailyPackage && dailyPackageBought) continue;
        // A LimitCount of 0 means no limit. With a limit of 3, a package bought twice is still
        // listed and one bought three times is not.
        if (row.BuyCount > 0 && row.LimitCount > 0 && row.BuyCount >= row.LimitCount) continue;
        rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const StoreProto* a, const StoreProto* b) { return a->Sort < b->Sort; });
    return rows;
}

// ---- the general tab's section ----

void StorePackageController::Awake() {
    // The position in this array is the design type: CreateOrGetSlot uses it as the index of the
    // template.
    mPackageSlots = FindControlArray<PackageSlot>(gameObject(), "PackageSlots");
}

// The templates themselves are hidden, as the packages are shown on copies of them. The returned
// coroutine lets the caller wait until the list is built.
engine::Coroutine StorePackageController::Setup() {
    for (auto& slot : mPackageSlots)
        if (auto* s = slot.Get()) s->gameObject().SetActive(false);
    return StartCoroutine(CoWaitSetupPackages());
}

engine::Routine StorePackageController::CoWaitSetupPackages() { return CoBuild(engine::Ref<StorePackageController>(this)); }

engine::Routine StorePackageController::CoBuild(engine::Ref<StorePackageController> self) {
    // Returning the old slots first makes them available for reuse below, and empties the alive
    // list, whose size serves as the next slot's place in the column.
    self->ReturnToPool();
    const UserManager* model = UserManager::Instance.Get();
    const std::vector<InventoryItem> none;
    for (const StoreProto* row : PackageRowsOnSale(model ? model->Inventories : none, model && model->IsBuyDailyPayPackage)) {
        PackageSlot* slot = self->CreateOrGetSlot(row->DesignType);
        if (!slot) continue;
        // The size is read before the slot is added, so the first slot gets place 0. A row that
        // got no slot is skipped earlier and leaves no gap.
        PlaceInColumn(*slot, self->mList_AliveSlots.size(), self->mPackageSlots.empty() ? nullptr : self->mPackageSlots[0].Get());
        slot->gameObject().SetActive(true);
        slot->Setup(*row);
        self->mList_AliveSlots.emplace_back(slot);
    }
    // Whoever waits for the build goes on in the next frame, not in the one that created the
    // slots.
    co_await engine::NextFrame();
}

// Prefers a pooled slot of the same design and copies a template only when there is none.
PackageSlot* StorePackageController::CreateOrGetSlot(int designType) {
    for (auto it = mList_Slots.begin(); it != mList_Slots.end(); ++it) {
        PackageSlot* slot = it->Get();
        if (slot && slot->DesignType() == designType) {
            // The erase invalidates the iterator, so the method must return here and not go on
            // with the loop.
            mList_Slots.erase(it);
            return slot;
        }
    }
    int type = designType;
    if (type < 0 || type >= static_cast<int>(mPackageSlots.size())) {
        engine::Log::Error("No package slot of design type " + std::to_string(designType) + "; the first design is used");
        type = 0;
    }
    // With no templates at all, even the fallback type 0 is out of range, and the caller gets
    // null.
    PackageSlot* model = type < static_cast<int>(mPackageSlots.size()) ? mPackageSlots[type].Get() : nullptr;
    if (!model) return nullptr;
    engine::Transform* parent = model->transform().Parent();
    PackageSlot* slot = Copy(StoreTemplates::PackageSlotPath(type), parent ? &parent->gameObject() : &gameObject());
    // The slot keeps the requested type, not the fallback. With four designs, a row of type 7 is
    // drawn with design 0 but stored as 7, so the next build finds it in the pool.
    if (slot) slot->SetDesignType(designType);
    return slot;
}

// Slots whose object is gone are dropped; the rest are hidden and kept for reuse.
void StorePackageController::ReturnToPool() {
    for (auto& slot : mList_AliveSlots)
        if (auto* s = slot.Get()) {
            s->gameObject().SetActive(false);
            mList_Slots.push_back(slot);
        }
    mList_AliveSlots.clear();
}

// Looks at the slots now shown, not at the pooled ones, so a package taken off the list no longer
// counts as sold here.
bool StorePackageController::SellsProduct(const std::string& productName) const {
    return AnySells(mList_AliveSlots, productName);
}

engine::Routine StorePackageController::CoWaitCheckPurchase(std::shared_ptr<PurchaseProduct> product) {
    return CoPurchase(engine::Ref<StorePackageController>(this), std::move(product));
}

engine::Coroutine StorePackageController::PurchasePackage(std::shared_ptr<PurchaseProduct> product) {
    return StartCoroutine(CoWaitCheckPurchase(std::move(product)));
}

// Runs the general tab's package flow with the product's skin, then builds the list again so that
// a package that has reached its limit disappears. Awaiting this routine covers both.
engine::Routine StorePackageController::CoPurchase(engine::Ref<StorePackageController> self,
                                                   std::shared_ptr<PurchaseProduct> product) {
    if (!product) co_return;
    const std::string id = product->definition.id;
    engine::Routine flow = CoRunPackageFlow({PackageFlowKind::GeneralTab, id, SkinOf(id)});
    co_await flow;
    if (!self) co_return;
    engine::Routine rebuild = self->CoWaitSetupPackages();
    co_await rebuild;
}

// ---- the package tab ----

void StorePackageDialog::Awake() {
    StoreDialogBase::Awake();
    mPackageSlot = FindControl<PackageSlot>(gameObject(), "PackageSlot");
    // The general tab registers for the same event; the on-screen test and the claim in the
    // handler decide which of them takes a purchase.
    EventManager::Register<&StorePackageDialog::PurchaseGem>(this, GAME_EVENT::PURCHASE_PACKAGES);
}

void StorePackageDialog::OpenWithNormalized(float) { Open(); }

// Emptying the alive list also makes SellsProduct false, so a closed tab takes no purchase until
// it has been set up again.
void StorePackageDialog::Close() {
    StoreDialogBase::Close();
    ReturnToPool();
}

engine::Coroutine StorePackageDialog::Setup() {
    if (auto* slot = mPackageSlot.Get()) slot->gameObject().SetActive(false);
    return StartCoroutine(CoWaitSetupPackages(engine::Ref<StorePackageDialog>(this)));
}

engine::Routine StorePackageDialog::CoWaitSetupPackages(engine::Ref<StorePackageDialog> self) {
    self->ReturnToPool();
    // A fresh inventory of its own, not kept in the player model; asked again until it comes.
    std::vector<InventoryItem> items;
    std::shared_ptr<NetworkRequest<engine::Json>> inventory;
    while (true) {
        NetworkManager* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        // The first pass creates the request; later passes send that same request again.
        inventory = inventory ? network->SendAgain(*inventory, false)
                              : network->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
        co_await inventory;
        if (!self) co_return;
        if (inventory->IsSucceeded && inventory->Result && inventory->Result->contains("Inventory") &&
            engine::JsonTryGet((*inventory->Result)["Inventory"], items))
            break;
        // An answer that arrived but cannot be used ends the setup. The old slots have already
        // gone back to the pool, so the list is then empty.
        if (!inventory->HasNetworkError) co_return;
        // Waiting for the error popup holds back the next try until the player has dealt with it.
        if (inventory->ErrorPopup) co_await inventory->ErrorPopup;
        if (!self) co_return;
    }
    const UserManager* model = UserManager::Instance.Get();
    for (const StoreProto* row : PackageRowsOnSale(items, model && model->IsBuyDailyPayPackage)) {
        PackageSlot* slot = self->CreateOrGetSlot();
        if (!slot) continue;
        PlaceInColumn(*slot, self->mList_AliveSlots.size(), self->mPackageSlot.Get());
        slot->gameObject().SetActive(true);
        slot->Setup(*row);
        self->mList_AliveSlots.emplace_back(slot);
    }
}

// All slots here share one design, so whichever is at the front of the queue will do. If that
// one's object is gone, it is dropped and a new copy is made without looking further.
PackageSlot* StorePackageDialog::CreateOrGetSlot() {
    if (!mQueue_Slots.empty()) {
        engine::Ref<PackageSlot> slot = mQueue_Slots.front();
        mQueue_Slots.pop_front();
        if (slot) return slot.Get();
    }
    PackageSlot* model = mPackageSlot.Get();
    engine::Transform* parent = model ? model->transform().Parent() : nullptr;
    return Copy(StoreTemplates::PackageSlotPath(0), parent ? &parent->gameObject() : &gameObject());
}

void StorePackageDialog::ReturnToPool() {
    for (auto& slot : mList_AliveSlots)
        if (auto* s = slot.Get()) {
            s->gameObject().SetActive(false);
            mQueue_Slots.push_back(slot);
        }
    mList_AliveSlots.clear();
}

bool StorePackageDialog::SellsProduct(const std::string& productName) const {
    return AnySells(mList_AliveSlots, productName);
}

// Despite its name this handles package purchases, as the registration in Awake shows. The claim
// is tested last, so a purchase this tab does not list is left unclaimed for another screen.
void StorePackageDialog::PurchaseGem(std::shared_ptr<Event_CommonEventArg> record) {
    auto product = PurchasedProductOf(record);
    if (!product || !IsOnScreen(gameObject()) || !SellsProduct(product->definition.id) || !ClaimPackagePurchase(product)) return;
    StartCoroutine(CoWaitCheckPurchase(engine::Ref<StorePackageDialog>(this), product));
}

engine::Routine StorePackageDialog::CoWaitCheckPurchase(engine::Ref<StorePackageDialog> self,
                                                        std::shared_ptr<PurchaseProduct> product) {
    engine::Routine flow = CoRunPackageFlow({PackageFlowKind::PackageTab, product->definition.id});
    co_await flow;
    // Setup starts its own coroutine, which fetches the inventory again; this routine ends without
    // waiting for it.
    if (self) self->Setup();
}
