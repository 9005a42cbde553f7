// Stand-in for the platform's in-app purchase service. It lists the products it was asked to
// register, answers a purchase as paid, cancelled or failed by its settings, and keeps every
// paid purchase pending until the game confirms it, also across restarts: the pending ones live
// in "purchase_store.json" in the data folder (transaction id -> {"product", "payload"}) and are handed to the game again when it starts
// the service. Each paid purchase gets a new transaction id and a receipt signed under the key
// the backend checks (PurchaseReceipt).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/TableEnums.h"
#include "engine/Enum.h"
#include "engine/Routine.h"

enum class PurchaseOutcome { Paid, Cancelled, Failed };

struct PurchaseStoreSettings {
    PurchaseOutcome outcome = PurchaseOutcome::Paid;
    std::string receiptKey;  // shared with the backend

    // BRACKMOOR_PURCHASE_OUTCOME = paid | cancelled | failed; the key is the process's
    // (BRACKMOOR_PURCHASE_KEY, else one random key shared with an in-process backend).
    static PurchaseStoreSettings FromEnvironment();
};

// Why the store did not complete a purchase.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
BRACKMOOR_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
               SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
BRACKMOOR_ENUM(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

// What the game registers: its own product id, the kind, and the id in each named store.
struct ProductDefinition {
    std::string id;
    ::ProductType type = ::ProductType::Consumable;
    std::map<std::string, std::string> storeIds;
};

struct PurchaseProduct {
    ProductDefinition definition;
    bool availableToPurchase = true;
    std::string localizedPrice;  // decimal text, as the store shows it
    std::string isoCurrencyCode = "USD";
    // Set while the product has a purchase in hand: its transaction, the store's receipt and
    // the text the game gave with the purchase.
    std::string transactionID;
    std::string receipt;
    std::string payload;
};

struct PurchaseEvent {
    PurchaseProduct purchasedProduct;
};

enum class PurchaseProcessingResult { Complete, Pending };

class PurchaseStoreListener {
public:
    virtual ~PurchaseStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& event) = 0;
    virtual void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) = 0;
};

class PurchaseStore {
public:
    static constexpr const char* kStoreName = "GooglePlay";
    static constexpr const char* kPendingFile = "purchase_store.json";

    static PurchaseStore& Instance();

    void SetSettings(PurchaseStoreSettings settings) { mSettings = std::move(settings); }
    const PurchaseStoreSettings& Settings() const { return mSettings; }

    // Registers the products, answers OnInitialized on the next frame, then hands every
    // pending purchase of a registered product to ProcessPurchase. The listener must outlive
    // the service's use of it or be replaced by the next Initialize; nullptr detaches it.
    void Initialize(std::weak_ptr<PurchaseStoreListener> listener, std::vector<ProductDefinition> products);
    bool IsInitialized() const { return mInitialized; }
    const std::vector<PurchaseProduct>& Products() const { return mProducts; }
    const PurchaseProduct* WithID(const std::string& productId) const;

    // Answers on the next frame: paid goes to ProcessPurchase (and stays pending until
    // confirmed unless the listener answers Complete), cancelled and failed to OnPurchaseFailed.
    // The payload comes back with the purchase, also when it is handed over again at a later start.
    void InitiatePurchase(const std::string& productId, const std::string& payload = "");
    void ConfirmPendingPurchase(const PurchaseProduct& product);
    // Restores nothing (consumables only); answers through the callback on the next frame.
    void RestoreTransactions(std::function<void(bool)> callback);

    struct PendingPurchase {
        std::string productId;
        std::string payload;
    };
    // Pending purchases by transaction id, as kept in the data folder.
    std::map<std::string, PendingPurchase> PendingPurchases() const;
    // Drops the process's view (service not initialised, no listener); the data folder stays.
    void Reset();

private:
    static engine::Routine CoAnswer(PurchaseStore* store, unsigned generation, std::function<void()> answer);
    void Later(std::function<void()> answer);
    PurchaseProduct Delivered(const std::string& transactionId, const PendingPurchase& purchase) const;
    void WritePending(const std::map<std::string, PendingPurchase>& pending) const;

    PurchaseStoreSettings mSettings = PurchaseStoreSettings::FromEnvironment();
    std::weak_ptr<PurchaseStoreListener> mListener;
    std::vector<PurchaseProduct> mProducts;
    bool mInitialized = false;
    unsigned mGeneration = 0;
};
