// Resuming, at login, a store purchase whose goods were not granted in the last run.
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
        engine::Log::Error("The purchase of \"" + product + "\" cannot be resumed: no network is set up");
        return nullptr;
    }
    return PlayerModelServices::SendPurchase(type, product, block);
}

}  // namespace

std::optional<engine::Coroutine> UserManager::CoroutineRemainPurchase() {
    if (!mProductTemponaryData || mProductTemponaryData->ProductID.empty()) return std::nullopt;
    return StartCoroutine(CoWaitRemainPurchase(engine::Ref<UserManager>(this), *mProductTemponaryData));
}

engine::Routine UserManager::CoWaitRemainPurchase(engine::Ref<UserManager> self, ProductTemponaryData data) {
    const std::string& product = data.ProductID;
    switch (data.Type) {
        case PurchaseType::ShamanPass:
        case PurchaseType::Gem: {
            bool block = data.Type == PurchaseType::ShamanPass;
            while (true) {
                auto call = Send(data.Type, product, block);
                if (!call) co_return;
                co_await call;
                if (!call->IsSucceeded) continue;
                if (call->Result) co_await call->Result->Apply();
                co_return;
            }
        }
        case PurchaseType::Package: {
            while (true) {
                auto call = Send(data.Type, product, true);
                if (!call) co_return;
                co_await call;
                if (!call->IsSucceeded) continue;
                if (call->Result) co_await call->Result->Apply();
                UserManager* m = self.Get();
                if (!m) co_return;
                if (auto* packages = dynamic_cast<ResponsePurchasePackages*>(call->Result.get());
                    packages && !packages->Chests.empty())
                    m->RemainChests = packages->Chests;
                // Owned only once the grant went through.
                if (product == kDailyPackage) m->IsBuyDailyPayPackage = true;
                if (product == GameDef::StringDef::HIDDEN_TRIPLE_SPEED) m->HasTripleSpeed = true;
                co_return;
            }
        }
        case PurchaseType::HiddenStore: {
            auto call = Send(data.Type, product, true);
            if (!call) co_return;
            co_await call;
            if (!call->IsSucceeded) {
                engine::Log::Error("The hidden offer \"" + product + "\" was not granted; it stays on offer");
                co_return;
            }
            if (call->Result) co_await call->Result->Apply();
            UserManager* m = self.Get();
            if (!m) co_return;
            if (auto* packages = dynamic_cast<ResponsePurchasePackages*>(call->Result.get());
                packages && !packages->Chests.empty())
                m->RemainChests = packages->Chests;
            const char* offer = product == "Stage Fail Package"     ? GameDef::StringDef::HIDDEN_STORE_STAGE_FAIL
                                : product == "Reverse Fail Package" ? GameDef::StringDef::HIDDEN_STORE_REVERSE_FAIL
                                                                    : nullptr;
            if (offer) {
                auto it = m->HiddenStoreData.find(offer);
                if (it != m->HiddenStoreData.end()) it->second.IsBuy = true;
            }
            co_return;
        }
    }
}
