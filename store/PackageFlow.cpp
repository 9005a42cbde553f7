/*
 * Runs the steps that follow a package purchase as coroutines: a skin announcement, the owed
 * chests, the player flags, the inventory and the super-value series, with a table row switching
 * steps on or off per screen. UserManager is the shared state: chests are taken off its
 * RemainChests as they open, and its inventory is replaced by the backend's answer. A caller first
 * claims the purchase and then awaits CoRunPackageFlow. The managers are looked up again after
 * waits instead of being held across them.
 */
#include "store/PackageFlow.h"

#include <vector>

#include "backend/NetworkManager.h"
#include "backend/PaidClaim.h"
#include "backend/RequestChests.h"
#include "backend/RequestStore.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "battle_screens/BattleWindowLinker.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "framework/DialogBase.h"
#include "framework/EventRecords.h"
#include "framework/WindowBase.h"
#include "framework/GameDef.h"
#include "framework/GameInstanceManager.h"
#include "lobby/LobbyHooks.h"
#include "store/PopupGotcha.h"
#include "store/PotClaim.h"

namespace {

constexpr const char* kDailyPackage = "Daily Package";

// kind, lock, skin, battle reveal, daily flag, triple speed, inventory, blocked, series
constexpr PackageFlowVariant kVariants[] = {
    {PackageFlowKind::GeneralTab, false, true, false, true, true, true, true, false},
    {PackageFlowKind::PackageTab, false, false, false, true, true, false, false, false},
    {PackageFlowKind::HiddenPackage, true, false, false, false, true, true, true, true},
    {PackageFlowKind::LobbyPackage, true, true, false, false, false, true, false, false},
    {PackageFlowKind::FailOffer, false, false, true, false, false, false, false, false},
};

// The battle's popup is chosen only when the caller asks for it and the battle scene is the active
// one; otherwise the lobby's is used. A null result means no reveal: callers skip the popup but
// still apply the chest's contents.
PopupGotcha* RevealFor(bool battleReveal) {
    const bool inBattle = engine::SceneManager::Current().ActiveSceneName() == GameInstanceManager::BATTLE_SCENE;
    if (battleReveal && inBattle) {
        BattleWindowLinker* registry = BattleWindowLinker::Instance.Get();
        if (registry) return registry->PopupGotcha();
        engine::Log::Error("The chest cannot be revealed: the battle has no popup registry");
        return nullptr;
    }
    return LobbyChestReveal();
}

// Lowers the count for one chest and drops the entry at zero, so RemainChests being empty means
// nothing is owed: {7: 2} becomes {7: 1}, then {}. An id already gone is ignored, since the live
// map can change while an opening is awaited.
void TakeOneOwed(std::map<int, int>& owed, int id) {
    auto it = owed.find(id);
    if (it == owed.end()) return;
    if (--it->second <= 0) owed.erase(it);
}

void SetBlock(bool on) {
    if (auto* network = NetworkManager::Instance.Get()) network->SetBlock(on);
}

}  // namespace

// The kind is the array index, so the rows of kVariants must stay in the order of the enum values;
// FailOffer, which is 4, reads the fifth row.
const PackageFlowVariant& PackageFlowVariantOf(PackageFlowKind kind) { return kVariants[static_cast<int>(kind)]; }

std::shared_ptr<PurchaseProduct> PurchasedProductOf(const std::shared_ptr<Event_CommonEventArg>& record) {
    if (!record || !record->arg2.has_value()) return nullptr;
    // The pointer form of any_cast gives null for another held type, where the reference form
    // would throw.
    if (auto* product = std::any_cast<std::shared_ptr<PurchaseProduct>>(&record->arg2)) return *product;
    return nullptr;
}

bool IsOnScreen(engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    // An object can be active while a canvas above it is switched off, so the walk checks the
    // object itself and then each parent up to the root.
    for (engine::GameObject* at = &object; at; at = at->Parent()) {
        if (auto* dialog = at->GetComponent<DialogBase>(); dialog && !dialog->IsCanvasActive()) return false;
        if (auto* window = at->GetComponent<WindowBase>(); window && !window->IsCanvasActive()) return false;
    }
    return true;
}

bool ClaimPackagePurchase(const std::shared_ptr<PurchaseProduct>& product) {
    // Every handler of one event sees the same product object.
    static std::weak_ptr<PurchaseProduct> claimed;
    // Only the latest claim is remembered, and weakly: the product is not kept alive by it, and
    // once it is destroyed lock() gives null, which cannot equal a later non-null product.
    if (!product || claimed.lock() == product) return false;
    claimed = product;
    return true;
}

int SuperValueNumberAfter(const std::string& product) {
    if (product == "Super Value Package 1") return 2;
    if (product == "Super Value Package 2") return 3;
    return 0;
}

engine::Routine CoOpenOwedChests(bool battleReveal) {
    UserManager* model = UserManager::Instance.Get();
    if (!model || model->RemainChests.empty()) co_return;
    // A snapshot: each chest is taken off the live map as it opens.
    const std::map<int, int> owed = model->RemainChests;
    for (const auto& [id, count] : owed) {
        // An opening whose answer was lost is sent again under its own call id (the chest it
        // opened is answered from the reply cache); each new opening is a call of its own.
        std::shared_ptr<NetworkRequest<ResponseOpenPackageChest>> request;
        // Each pass is one attempt, whether it succeeds or not. With two owed and the first
        // attempt unreached, the second pass sends the same request again; if that succeeds, one
        // chest is still owed.
        for (int i = 0; i < count; ++i) {
            NetworkManager* network = NetworkManager::Instance.Get();
            if (!network) co_return;
            // Only a network failure leads to a resend. After a success a fresh request is needed,
            // because repeating the old one would answer with the chest already opened.
            request = request && !request->IsSucceeded && request->HasNetworkError
                          ? network->SendAgain(*request, true)
                          : network->SendRequest<RequestOpenPackageChest, ResponseOpenPackageChest>(
                                RequestOpenPackageChest(id), true);
            co_await request;
            model = UserManager::Instance.Get();
            if (!model) co_return;
            if (request->IsSucceeded && request->Result) {
                // Taken off before the reveal and Apply, so a flow that stops during the popup
                // does not leave an opened chest counted as owed.
                TakeOneOwed(model->RemainChests, id);
                if (PopupGotcha* reveal = RevealFor(battleReveal)) {
                    auto shown = reveal->OpenPopup(request->Result->Chest);
                    co_await shown;
                }
                engine::Coroutine cards = request->Result->Apply();
                co_await cards;
                continue;
            }
            if (request->ErrorPopup) co_await request->ErrorPopup;
            model = UserManager::Instance.Get();
            if (!model) co_return;
            // Refused: the backend owes no more of this chest. Unreached: it stays owed.
            if (!request->HasNetworkError) {
                model->RemainChests.erase(id);
                // Leaves only this chest's loop; the next id in the snapshot is still tried.
                break;
            }
        }
    }
}

namespace {

// The map is taken by value so that the coroutine frame owns it across the waits. Both request
// types are answered with the same response type, so only the request varies. A failed opening
// uses up its pass and is not sent again.
template <typename TReq>
engine::Routine CoOpenEach(std::map<int, int> chests) {
    for (const auto& [chestId, count] : chests) {
        for (int i = 0; i < count; ++i) {
            NetworkManager* network = NetworkManager::Instance.Get();
            if (!network) co_return;
            auto open = network->SendRequest<TReq, ResponseOpenShamanPassChest>(TReq(chestId), true);
            co_await open;
            if (!open->IsSucceeded || !open->Result) continue;
            if (PopupGotcha* reveal = LobbyChestReveal()) {
                auto revealed = reveal->OpenPopup(open->Result->Chest);
                co_await revealed;
            }
            engine::Coroutine cards = open->Result->Apply();
            co_await cards;
        }
    }
}

}  // namespace

// Not a coroutine itself: it picks the request type and returns the matching routine, with the map
// moved into it.
engine::Routine CoOpenGrantedChests(std::map<int, int> chests, bool passChests) {
    if (passChests) return CoOpenEach<RequestOpenShamanPassChest>(std::move(chests));
    return CoOpenEach<RequestOpenChest>(std::move(chests));
}

engine::Routine CoReadInventory() {
    std::shared_ptr<NetworkRequest<engine::Json>> inventory;
    while (true) {
        NetworkManager* network = NetworkManager::Instance.Get();
        if (!network) co_return;
        // The first pass creates the request; later passes resend that same one, for as long as
        // the backend cannot be reached.
        inventory = inventory ? network->SendAgain(*inventory, false)
                              : network->SendRequest(ServerRequestType::GetInventory, engine::Json::object(), false);
        co_await inventory;
        if (inventory->IsSucceeded && inventory->Result && !inventory->HasNetworkError) {
            std::vector<InventoryItem> items;
            const engine::Json& answer = *inventory->Result;
            // Parsed into a local list first, so an answer that cannot be read leaves the model's
            // inventory untouched.
            if (answer.contains("Inventory") && engine::JsonTryGet(answer["Inventory"], items)) {
                if (auto* model = UserManager::Instance.Get()) model->Inventories = std::move(items);
            } else {
                engine::Log::Error("The inventory answer holds no inventory; the one held is kept");
            }
            co_return;
        }
        if (!inventory->HasNetworkError) co_return;   // refused: its popup is all
        if (inventory->ErrorPopup) co_await inventory->ErrorPopup;
    }
}

engine::Routine CoRunPackageFlow(PackageFlowArgs args) {
    const PackageFlowVariant& variant = PackageFlowVariantOf(args.kind);
    if (variant.locksBuyButton)
        if (auto* button = args.buyButton.Get()) button->interactable = false;

    if (UserManager* model = UserManager::Instance.Get(); model && variant.showsSkin) {
        // The grant applied the skin; it is announced once, by the screen that sold it.
        const bool brought = model->UnannouncedSkinPurchases.erase(args.product) > 0;
        if (brought && args.skinId > 0) {
            auto shown = LobbyHooks::Call(LobbyHooks::OpenNewSkin, "OpenNewSkin", args.skinId);
            co_await shown;
        }
    }

    engine::Routine chests = CoOpenOwedChests(variant.battleRevealInBattle);
    co_await chests;

    if (UserManager* model = UserManager::Instance.Get()) {
        if (variant.setsDailyPackage && args.product == kDailyPackage) model->IsBuyDailyPayPackage = true;
        if (variant.setsTripleSpeed && args.product == GameDef::StringDef::HIDDEN_TRIPLE_SPEED)
            model->HasTripleSpeed = true;
    }

    // PackageTab and FailOffer end here, so their rows never reach the click blocker or the series
    // update.
    if (!variant.refreshesInventory) co_return;
    if (variant.blocksInventory) SetBlock(true);
    engine::Routine inventory = CoReadInventory();
    co_await inventory;
    // The offer key decides whether the series moves on, while the bought product gives the
    // number: "Super Value Package 1" sends 2.
    if (variant.updatesSuperValue && args.keyName.find("Super Value") != std::string::npos) {
        auto answer = std::make_shared<std::shared_ptr<ResponseUpdateBeginnerPackage>>();
        engine::Routine update = CoSendPaidClaim<RequestUpdateSuperValuePackage, ResponseUpdateBeginnerPackage>(
            RequestUpdateSuperValuePackage(SuperValueNumberAfter(args.product)), answer);
        co_await update;
        // The answer stays empty when the claim brought none, and then there is nothing to apply.
        if (*answer) {
            engine::Coroutine applied = (*answer)->Apply();
            co_await applied;
        }
    }
    // Every path after the block is set has to arrive here; an early co_return added above would
    // leave the click blocker on.
    if (variant.blocksInventory) SetBlock(false);
}
