/*
 * Forwards each ledger call to the database's purchase rows and caches nothing, so a lookup asks
 * storage again. The ledger keeps only a reference to those rows, which must outlive it.
 */
#include "server/PurchaseLedger.h"

#include "server/Database.h"
#include "server/TitleStorage.h"

namespace server {

PurchaseLedger::PurchaseLedger(Database& db) : mRows(db.PurchaseRows()) {}

std::optional<PurchaseRecord> PurchaseLedger::Find(std::string_view transactionId) const {
    return mRows.Find(transactionId);
}

void PurchaseLedger::Record(const PurchaseRecord& record) { mRows.Insert(record); }

std::optional<PurchaseRecord> PurchaseLedger::OldestPendingOfProduct(int64_t accountId,
                                                                     std::string_view productId) const {
    return mRows.OldestPending(accountId, productId);
}

std::optional<PurchaseRecord> PurchaseLedger::OldestPending(int64_t accountId) const {
    // No product id means no product filter; this is the one difference from
    // OldestPendingOfProduct.
    return mRows.OldestPending(accountId, std::nullopt);
}

void PurchaseLedger::MarkGranted(std::string_view transactionId, int64_t now) { mRows.MarkGranted(transactionId, now); }

}  // namespace server
