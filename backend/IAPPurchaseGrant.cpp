#include "backend/IAPPurchaseGrant.h"

#include <functional>

#include "backend/NetworkManager.h"
#include "backend/PlayerModelServices.h"
#include "backend/RequestStore.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/GameDef.h"

namespace {

constexpr const char* kDailyPackage = "Daily Package";

using GrantCall = PendingCall<std::shared_ptr<ResponseBase>>;

// A grant sent through the network manager, which can send the same call (its call id) again.
struct NetworkGrantCall : GrantCall {
    std::function<std::shared_ptr<GrantCall>()> SendAgain;
};

template <typename TRes>
engine::Routine CoForward(std::shared_ptr<NetworkRequest<TRes>> request, std::shared_ptr<GrantCall> call) {
    co_await request;
    call->Finish(request->IsSucceeded, request->Result);
}

template <typename TRes>
std::shared_ptr<GrantCall> Forwarded(std::shared_ptr<NetworkRequest<TRes>> request, bool block) {
    auto call = std::make_shared<NetworkGrantCall>();
    call->SendAgain = [request, block]() -> std::shared_ptr<GrantCall> {
        NetworkManager* network = NetworkManager::Instance.Get();
        if (!network) return nullptr;
        return Forwarded<TRes>(network->SendAgain(*request, block), block);
    };
    engine::Engine::Current().StartRoutine(CoForward<TRes>(request, call));
    return call;
}

template <typename TReq, typename TRes>
std::shared_ptr<GrantCall> ThroughNetwork(NetworkManager& network, const TReq& record, bool block) {
    return Forwarded<TRes>(network.SendRequest<TReq, TRes>(record, block), block);
}

// Sends one grant call: through the model's purchase service when one is set, else the
// network manager; null when there is neither.
std::shared_ptr<GrantCall> Send(PurchaseType type, const std::string& product, bool block) {
    if (PlayerModelServices::SendPurchase) return PlayerModelServices::SendPurchase(type, product, block);
    NetworkManager* network = NetworkManager::Instance.Get();
    if (!network) {
        engine::Log::Error("The purchase of \"" + product + "\" cannot be granted: no network is set up");
        return nullptr;
    }
    switch (type) {
        case PurchaseType::ShamanPass:
            return ThroughNetwork<RequestPurchasePayShamanPass, ResponsePurchaseShamanPass>(*network, {}, block);
        case PurchaseType::Gem:
            return ThroughNetwork<RequestPurchasePayCash, ResponsePurchasePayCash>(*network, RequestPurchasePayCash(product),
                                                                                  block);
        default:
            return ThroughNetwork<RequestPurchasePackages, ResponsePurchasePackages>(
                *network, RequestPurchasePackages(product), block);
    }
}

// The package's chests join those still owed (a purchase made before them may not be opened yet),
// and a skin it brought waits for the screen that announces it.
void TakeContents(UserManager& model, const std::string& product, const ResponseBase* answer) {
    auto* packages = dynamic_cast<const ResponsePurchasePackages*>(answer);
    if (!packages) return;
    for (const auto& [chestId, count] : packages->Chests)
        if (count > 0) model.RemainChests[chestId] += count;
    if (packages->SkinData) model.UnannouncedSkinPurchases.insert(product);
}

}  // namespace

engine::Routine CoGrantPurchase(engine::Ref<UserManager> model, ProductTemponaryData data,
                                std::shared_ptr<bool> granted) {
    const std::string product = data.ProductID;
    const bool once = data.Type == PurchaseType::HiddenStore;
    switch (data.Type) {
        case PurchaseType::ShamanPass:
        case PurchaseType::Gem:
        case PurchaseType::Package:
        case PurchaseType::HiddenStore: break;
        default: co_return;
    }
    bool block = data.Type != PurchaseType::Gem;
    std::shared_ptr<PendingCall<std::shared_ptr<ResponseBase>>> call;
    while (true) {
        // A grant whose answer was lost goes again under its call id: the backend that granted it
        // answers from its reply cache instead of finding no purchase left to grant.
        auto* sent = dynamic_cast<NetworkGrantCall*>(call.get());
        call = sent && sent->SendAgain ? sent->SendAgain() : Send(data.Type, product, block);
        if (!call) co_return;
        co_await call;
        if (call->IsSucceeded) break;
        if (once) {
            engine::Log::Error("The hidden offer \"" + product + "\" was not granted; it stays on offer");
            co_return;
        }
    }
    if (granted) *granted = true;
    if (call->Result) co_await call->Result->Apply();
    UserManager* m = model.Get();
    if (!m) co_return;
    // Owned only once the grant went through.
    if (data.Type == PurchaseType::Package) {
        TakeContents(*m, product, call->Result.get());
        if (product == kDailyPackage) m->IsBuyDailyPayPackage = true;
        if (product == GameDef::StringDef::HIDDEN_TRIPLE_SPEED) m->HasTripleSpeed = true;
    } else if (data.Type == PurchaseType::HiddenStore) {
        TakeContents(*m, product, call->Result.get());
        const char* offer = product == "Stage Fail Package"     ? GameDef::StringDef::HIDDEN_STORE_STAGE_FAIL
                            : product == "Reverse Fail Package" ? GameDef::StringDef::HIDDEN_STORE_REVERSE_FAIL
                                                                : nullptr;
        if (offer) {
            auto it = m->HiddenStoreData.find(offer);
            if (it != m->HiddenStoreData.end()) it->second.IsBuy = true;
        }
    }
}
