#include "backend/IAPManager.h"

#include <charconv>

#include "backend/AppsFlyerManager.h"
#include "backend/IAPPurchaseGrant.h"
#include "backend/NetworkManager.h"
#include "backend/RequestStore.h"
#include "backend/ResponseBase.h"
#include "backend/UserManager.h"
#include "backend/ServiceContext.h"
#include "data/DataManager.h"
#include "server/PurchaseGoods.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/StringConstants.h"

namespace {
// Forwards the service's callbacks to the manager while it lives.
class IAPStoreListener : public PurchaseStoreListener {
public:
    explicit IAPStoreListener(engine::Ref<IAPManager> manager) : mManager(std::move(manager)) {}
    void OnInitialized() override {
        if (auto* m = mManager.Get()) m->OnInitialized();
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        if (auto* m = mManager.Get()) m->OnInitializeFailed(reason);
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& event) override {
        auto* m = mManager.Get();
        return m ? m->ProcessPurchase(event) : PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) override {
        if (auto* m = mManager.Get()) m->OnPurchaseFailed(product, reason);
    }

private:
    engine::Ref<IAPManager> mManager;
};
}  // namespace

void IAPManager::Awake() { Instance = engine::Ref<IAPManager>(this); }

void IAPManager::OnDestroy() { mListener.reset(); }

std::vector<ProductDefinition> IAPManager::ProductSet() {
    std::vector<ProductDefinition> products;
    for (const auto& [id, row] : DataManager::Stores()) {
        // "0" marks a row the store does not sell for money; an empty id names no store product either.
        if (row.InAppID == "0" || row.InAppID.empty()) continue;
        products.push_back({row.ProductName, row.ProductType, {{PurchaseStore::kStoreName, row.InAppID}}});
    }
    // The season pass has no store row; the backend knows it by this id.
    products.push_back({server::kShamanPassProduct, ProductType::Consumable,
                        {{PurchaseStore::kStoreName, server::kShamanPassProduct}}});
    return products;
}

void IAPManager::InitializePurchasing() {
    mListener = std::make_shared<IAPStoreListener>(engine::Ref<IAPManager>(this));
    PurchaseStore::Instance().Initialize(mListener, ProductSet());
}

const PurchaseProduct* IAPManager::GetProduct(const std::string& productID) const {
    if (!mStoreController || mStoreController->Products().empty() || productID.empty()) {
        engine::Log::Error("IAPManager attempted to get unknown product " + productID);
        return nullptr;
    }
    return mStoreController->WithID(productID);
}

void IAPManager::Purchase(const std::string& productId, PurchaseType type) {
    const PurchaseProduct* product = GetProduct(productId);
    if (!product || !product->availableToPurchase) {
        engine::Log::Error("Purchase Failed");
        return;
    }
    ServiceContext::ShowClickBlocker();
    mPurchaseType = type;
    // The kind travels with the purchase, so one handed over again at a later start keeps it.
    mStoreController->InitiatePurchase(productId, std::to_string(static_cast<int>(type)));
}

void IAPManager::RestorePurchase() {
    engine::Log::Message("Restore Purchase");
    ServiceContext::HideClickBlocker();
    PurchaseStore::Instance().RestoreTransactions([](bool result) {
        engine::Log::Message(std::string("Restore Purchase Result - ") + (result ? "True" : "False"));
    });
}

void IAPManager::UpdateConfirmPending(const PurchaseProduct& product) {
    if (mStoreController) mStoreController->ConfirmPendingPurchase(product);
}

void IAPManager::OnInitialized() {
    mStoreController = &PurchaseStore::Instance();
    mStoreExtensionProvider = &PurchaseStore::Instance();
    engine::Log::Message("In-app purchasing initialised");
}

void IAPManager::OnInitializeFailed(InitializationFailureReason reason) {
    engine::Log::Message("In-app purchasing failed to initialise: " + std::string(engine::EnumName(reason)));
    ServiceContext::HideClickBlocker();
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const PurchaseEvent& event) {
    engine::Log::Message("Success Purchase = " + event.purchasedProduct.definition.id);
    StartCoroutine(CoWaitCompletePurchase(engine::Ref<IAPManager>(this), event));
    return PurchaseProcessingResult::Pending;
}

void IAPManager::OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) {
    std::string name(engine::EnumName(reason));
    engine::Log::Message("Purchase failed: " + name);
    ServiceContext::HideClickBlocker();
    if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->OnPurchaseFailed(product, reason);
    ServiceContext::Notice(StringConstants::TITLE_NOTICE, name, StringConstants::CONFIRM);
}

float IAPManager::ProductPrice(const std::string& productId) {
    for (const auto& [id, row] : DataManager::Stores()) {
        if (row.ProductName != productId) continue;
        float price = 0;
        const char* begin = row.Price.data();
        auto [end, error] = std::from_chars(begin, begin + row.Price.size(), price);
        return error == std::errc() && end == begin + row.Price.size() ? price : 0.0f;
    }
    return 0;
}

namespace {
// The kind given with the purchase, or the latest Purchase call's when none came back.
PurchaseType KindOf(const PurchaseProduct& product, PurchaseType latest) {
    int value = 0;
    const std::string& text = product.payload;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return latest;
    return static_cast<PurchaseType>(value);
}

bool IsGrantedKind(PurchaseType type) {
    return type == PurchaseType::ShamanPass || type == PurchaseType::Gem || type == PurchaseType::Package ||
           type == PurchaseType::HiddenStore;
}
}  // namespace

// Confirmed to the store only once the backend has granted the goods: until then the store keeps
// the purchase and hands it over again at the next start, where this runs again.
engine::Routine IAPManager::CoWaitCompletePurchase(engine::Ref<IAPManager> self, PurchaseEvent event) {
    const PurchaseProduct product = event.purchasedProduct;
    const std::string& id = product.definition.id;
    PurchaseType type = KindOf(product, self->mPurchaseType);

    // Recorded on the backend (its pending purchase, checked against the receipt) until it is,
    // each try under the first one's call id.
    std::shared_ptr<NetworkRequest<ResponseSimple>> request;
    while (true) {
        NetworkManager* network = NetworkManager::Instance.Get();
        if (!network) {
            engine::Log::Error("The purchase of \"" + id + "\" cannot be recorded: no network is set up");
            ServiceContext::HideClickBlocker();
            co_return;
        }
        request = request ? network->SendAgain(*request, false)
                          : network->SendRequest<RequestUpdatePurchaseProductData, ResponseSimple>(
                                RequestUpdatePurchaseProductData(id, type, product.transactionID, product.receipt), false);
        co_await request;
        if (request->IsSucceeded) break;
        if (request->HasGameError) {
            // The backend will not take this transaction; sending it again would not change that.
            engine::Log::Error("The backend refused the purchase of \"" + id + "\"");
            ServiceContext::HideClickBlocker();
            co_return;
        }
        // Sent again once the player has seen the failure.
        if (request->ErrorPopup) co_await request->ErrorPopup;
    }

    if (IsGrantedKind(type)) {
        auto granted = std::make_shared<bool>(false);
        // Named, not temporaries in the await: g++ 12 destroys braced temporaries of a
        // coroutine call inside co_await twice.
        ProductTemponaryData purchase{id, type};
        engine::Routine grant = CoGrantPurchase(UserManager::Instance, purchase, granted);
        co_await grant;
        if (!*granted) {
            engine::Log::Error("The purchase of \"" + id + "\" was not granted; it stays pending at the store");
            ServiceContext::HideClickBlocker();
            co_return;
        }
    }
    if (!self) co_return;

    float price = ProductPrice(id);
    if (auto* attribution = AppsFlyerManager::Instance.Get()) {
        if (price >= 1.99f) attribution->LogOver2500(price);
        attribution->ProcessPurchase(event);
    }

    auto argument = std::make_shared<PurchaseProduct>(product);
    switch (type) {
        case PurchaseType::ShamanPass: EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_SHAMAN_PASS, argument); break;
        case PurchaseType::Gem: EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_GEM, argument); break;
        case PurchaseType::Package: EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_PACKAGES, argument); break;
        case PurchaseType::HiddenStore:
            EventManager::performNewCommonEventArg(GAME_EVENT::PURCHASE_HIDDEN_STORE, argument);
            break;
    }
    if (!self) co_return;
    ServiceContext::HideClickBlocker();
    self->UpdateConfirmPending(product);
}
