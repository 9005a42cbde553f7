/*
 * Plays the part of a purchase service whose answers arrive one frame after the request.
 * Initialize, InitiatePurchase and RestoreTransactions each queue their work through Later, and
 * CoAnswer runs it on the next frame unless Reset has come in between. A paid purchase is written
 * to the pending file, then signed and handed to the listener, and it leaves the file through
 * ConfirmPendingPurchase. That file is read afresh each time and no copy is kept in memory, so
 * confirmations made inside a listener call are seen by the code that follows.
 */
#include "backend/PurchaseStore.h"

#include <cstdlib>
#include <filesystem>

#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "server/PurchaseReceipt.h"
#include "server/Secrets.h"  // transaction ids

namespace {
std::filesystem::path PendingPath() {
    return std::filesystem::path(engine::Application::persistentDataPath) / PurchaseStore::kPendingFile;
}
}  // namespace

PurchaseStoreSettings PurchaseStoreSettings::FromEnvironment() {
    PurchaseStoreSettings settings;
    const char* outcome = std::getenv("BRACKMOOR_PURCHASE_OUTCOME");
    // An unset variable becomes empty text and keeps the default, Paid, without a warning. The
    // match is case-sensitive: "PAID" logs the warning and also leaves the outcome at Paid.
    std::string text = outcome ? outcome : "";
    if (text == "paid") settings.outcome = PurchaseOutcome::Paid;
    else if (text == "cancelled") settings.outcome = PurchaseOutcome::Cancelled;
    else if (text == "failed") settings.outcome = PurchaseOutcome::Failed;
    else if (!text.empty()) engine::Log::Warning("BRACKMOOR_PURCHASE_OUTCOME is not paid, cancelled or failed");
    settings.receiptKey = server::ProcessPurchaseKey();
    return settings;
}

PurchaseStore& PurchaseStore::Instance() {
    // Built on the first call, which is also when mSettings reads the environment; later changes
    // to the variables have no effect unless SetSettings is called.
    static PurchaseStore store;
    return store;
}

void PurchaseStore::Initialize(std::weak_ptr<PurchaseStoreListener> listener, std::vector<ProductDefinition> products) {
    mListener = std::move(listener);
    mProducts.clear();
    for (auto& definition : products) {
        PurchaseProduct product;
        // The stand-in asks the price the store table shows for the product.
        for (const auto& [id, row] : DataManager::Stores())
            if (row.ProductName == definition.id) {
                product.localizedPrice = row.Price;
                break;
            }
        product.definition = std::move(definition);
        mProducts.push_back(std::move(product));
    }
    Later([this] {
        mInitialized = true;
        auto listener = mListener.lock();
        if (!listener) return;
        listener->OnInitialized();
        // A purchase paid but never confirmed is handed over again, as the platform does.
        for (const auto& [transactionId, purchase] : PendingPurchases()) {
            // Delivered dereferences what WithID finds, so this check is needed. A purchase of a
            // product not registered this time stays in the file for a later start.
            if (!WithID(purchase.productId)) continue;
            // Locked anew for each purchase because the previous ProcessPurchase call may have
            // released or detached the listener.
            auto current = mListener.lock();
            if (!current) break;
            PurchaseProduct delivered = Delivered(transactionId, purchase);
            if (current->ProcessPurchase({delivered}) == PurchaseProcessingResult::Complete)
                ConfirmPendingPurchase(delivered);
        }
    });
}

const PurchaseProduct* PurchaseStore::WithID(const std::string& productId) const {
    for (const auto& product : mProducts)
        if (product.definition.id == productId) return &product;
    return nullptr;
}

void PurchaseStore::InitiatePurchase(const std::string& productId, const std::string& payload) {
    Later([this, productId, payload] {
        auto listener = mListener.lock();
        // Looked up when the answer runs, not when it is queued, as a pointer taken earlier would
        // dangle if Initialize or Reset had rebuilt mProducts. An unregistered id ends here with
        // no callback.
        const PurchaseProduct* product = WithID(productId);
        if (!listener || !product) return;
        if (!mInitialized || !product->availableToPurchase) {
            listener->OnPurchaseFailed(*product, PurchaseFailureReason::ProductUnavailable);
            return;
        }
        auto pending = PendingPurchases();
        // A product can have one unconfirmed purchase at a time. This is tested before the
        // configured outcome, so a second attempt reports ExistingPurchasePending even when the
        // setting is Cancelled.
        for (const auto& [transactionId, purchase] : pending) {
            if (purchase.productId == productId) {
                listener->OnPurchaseFailed(*product, PurchaseFailureReason::ExistingPurchasePending);
                return;
            }
        }
        switch (mSettings.outcome) {
            case PurchaseOutcome::Cancelled: listener->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled); return;
            case PurchaseOutcome::Failed: listener->OnPurchaseFailed(*product, PurchaseFailureReason::PaymentDeclined); return;
            case PurchaseOutcome::Paid: break;
        }
        std::string transactionId = "GPA." + server::RandomHex(16);
        pending[transactionId] = {productId, payload};
        WritePending(pending);  // paid: kept until confirmed, whatever happens to the game
        PurchaseProduct delivered = Delivered(transactionId, pending[transactionId]);
        // The listener may already have confirmed the purchase inside ProcessPurchase; confirming
        // again then finds no entry and does nothing.
        if (listener->ProcessPurchase({delivered}) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(delivered);
    });
}

void PurchaseStore::ConfirmPendingPurchase(const PurchaseProduct& product) {
    auto pending = PendingPurchases();
    // An unknown or already confirmed transaction erases nothing, and the file is not rewritten.
    if (pending.erase(product.transactionID) == 0) return;
    WritePending(pending);
}

void PurchaseStore::RestoreTransactions(std::function<void(bool)> callback) {
    Later([callback] {
        if (callback) callback(true);
    });
}

std::map<std::string, PurchaseStore::PendingPurchase> PurchaseStore::PendingPurchases() const {
    std::map<std::string, PendingPurchase> pending;
    auto text = engine::ReadFile(PendingPath());
    if (!text) return pending;
    // With exceptions switched off, unreadable text yields a discarded value, which is not an
    // object and so takes the error branch. A missing file has already returned an empty map
    // without an error.
    auto json = engine::Json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error(std::string(kPendingFile) + " is damaged; no pending purchase is read from it");
        return pending;
    }
    for (const auto& [transactionId, purchase] : json.items())
        if (purchase.is_object() && purchase.value("product", engine::Json()).is_string())
            pending[transactionId] = {purchase["product"].get<std::string>(), purchase.value("payload", std::string())};
    return pending;
}

void PurchaseStore::Reset() {
    // Invalidates the answers still queued: one queued at generation 0 finds 1 on the next frame
    // and is dropped. The settings are kept.
    ++mGeneration;
    mListener.reset();
    mProducts.clear();
    mInitialized = false;
}

PurchaseProduct PurchaseStore::Delivered(const std::string& transactionId, const PendingPurchase& purchase) const {
    // The product must be registered, since the lookup is not checked here; both callers test it
    // first. The work is done on a copy, so the entry in mProducts never carries a transaction or
    // receipt.
    PurchaseProduct product = *WithID(purchase.productId);
    product.transactionID = transactionId;
    product.receipt = server::PurchaseReceipt(mSettings.receiptKey).Sign(transactionId, purchase.productId);
    product.payload = purchase.payload;
    return product;
}

void PurchaseStore::WritePending(const std::map<std::string, PendingPurchase>& pending) const {
    engine::Json json = engine::Json::object();
    for (const auto& [transactionId, purchase] : pending)
        json[transactionId] = {{"product", purchase.productId}, {"payload", purchase.payload}};
    // Written aside and renamed over, so a stop in between keeps the previous list whole.
    std::filesystem::path path = PendingPath(), aside = path;
    aside += ".new";
    std::error_code error;
    // A failed write short-circuits past the rename, leaving the old list in place. Otherwise the
    // comma expression renames first and then tests error, which is true when the rename failed.
    if (!engine::WriteFile(aside, json.dump()) || (std::filesystem::rename(aside, path, error), error))
        engine::Log::Error(std::string("Cannot write ") + kPendingFile);
}

void PurchaseStore::Later(std::function<void()> answer) {
    engine::Engine::Current().StartRoutine(CoAnswer(this, mGeneration, std::move(answer)));
}

// The store is a process-wide object, so the raw pointer outlives the routine.
engine::Routine PurchaseStore::CoAnswer(PurchaseStore* store, unsigned generation, std::function<void()> answer) {
    // The parameters are taken by value, so the coroutine frame keeps answer and its captures
    // alive across this wait.
    co_await engine::NextFrame();
    if (store->mGeneration == generation) answer();
}
