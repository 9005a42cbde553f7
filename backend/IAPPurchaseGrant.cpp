#include "backend/IAPPurchaseGrant.h"

#include "backend/PlayerModelServices.h"
#include "backend/ResponseStore.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "framework/GameDef.h"

namespace {

constexpr const char* kDailyPackage = "Daily Package";

// Sends one grant call; null when no network is set up.
std::shared_ptr<PendingCall<std::shared_ptr<ResponseBase>>> Send(PurchaseType type, const std::string& product, bool block) {
    if (!PlayerModelServices::SendPurchase) {
        engine::Log::Error("The purchase of \"" + product + "\" cannot be granted: no network is set up");
        return nullptr;
    }
    return PlayerModelServices::SendPurchase(type, product, block);
}

void TakeChests(UserManager& model, const ResponseBase* answer) {
    if (auto* packages = dynamic_cast<const ResponsePurchasePackages*>(answer); packages && !packages->Chests.empty())
        model.RemainChests = packages->Chests;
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
        call = Send(data.Type, product, block);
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
        TakeChests(*m, call->Result.get());
        if (product == kDailyPackage) m->IsBuyDailyPayPackage = true;
        if (product == GameDef::StringDef::HIDDEN_TRIPLE_SPEED) m->HasTripleSpeed = true;
    } else if (data.Type == PurchaseType::HiddenStore) {
        TakeChests(*m, call->Result.get());
        const char* offer = product == "Stage Fail Package"     ? GameDef::StringDef::HIDDEN_STORE_STAGE_FAIL
                            : product == "Reverse Fail Package" ? GameDef::StringDef::HIDDEN_STORE_REVERSE_FAIL
                                                                : nullptr;
        if (offer) {
            auto it = m->HiddenStoreData.find(offer);
            if (it != m->HiddenStoreData.end()) it->second.IsBuy = true;
        }
    }
}
