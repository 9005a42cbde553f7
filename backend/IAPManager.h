// The game's side of real-money purchases: registers the store table's cash products with the
// purchase service, starts a purchase for a store button and completes each paid purchase:
// recorded on the backend, its goods granted there, the store screens told through the bus,
// and only then confirmed to the store. Until confirmed the store keeps the purchase pending
// and hands it over again at the next start, so a stop anywhere in between loses nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/PurchaseStore.h"
#include "backend/PlayerRecords.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class IAPManager : public engine::Component {
public:
    static inline engine::Ref<IAPManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // The product set: one product per store row with an in-app id.
    static std::vector<ProductDefinition> ProductSet();
    void InitializePurchasing();
    bool IsInit() const { return mStoreController && mStoreExtensionProvider; }
    // Null, with an error logged, when the service is not initialised or the id is empty.
    const PurchaseProduct* GetProduct(const std::string& productID) const;
    void Purchase(const std::string& productId, PurchaseType type);
    void RestorePurchase();
    void UpdateConfirmPending(const PurchaseProduct& product);

    // The listener callbacks of the purchase service.
    void OnInitialized();
    void OnInitializeFailed(InitializationFailureReason reason);
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& event);
    void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason);

    PurchaseType CurrentPurchaseType() const { return mPurchaseType; }

    // The store price of a product: the "price" text of the first store row selling it, read as
    // a decimal number; 0 when none does or the text is not a number.
    static float ProductPrice(const std::string& productId);

private:
    static engine::Routine CoWaitCompletePurchase(engine::Ref<IAPManager> self, PurchaseEvent event);

    PurchaseStore* mStoreController = nullptr;
    PurchaseStore* mStoreExtensionProvider = nullptr;
    PurchaseType mPurchaseType = PurchaseType::ShamanPass;
    std::shared_ptr<PurchaseStoreListener> mListener;
};
