// Resuming, at login, a store purchase whose goods were not granted in the last run.
#include "backend/IAPPurchaseGrant.h"
#include "backend/UserManager.h"

std::optional<engine::Coroutine> UserManager::CoroutineRemainPurchase() {
    if (!mProductTemponaryData || mProductTemponaryData->ProductID.empty()) return std::nullopt;
    return StartCoroutine(CoWaitRemainPurchase(engine::Ref<UserManager>(this), *mProductTemponaryData));
}

engine::Routine UserManager::CoWaitRemainPurchase(engine::Ref<UserManager> self, ProductTemponaryData data) {
    co_await CoGrantPurchase(self, std::move(data), nullptr);
}
