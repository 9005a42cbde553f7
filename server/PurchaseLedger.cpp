#include "server/PurchaseLedger.h"

#include "server/Database.h"

namespace server {

namespace {
constexpr const char* kColumns = "transaction_id, account_id, product_id, type, recorded_at, granted_at";

PurchaseRecord ReadRecord(const Query& q) {
    PurchaseRecord record;
    record.transactionId = q.Text(0);
    record.accountId = q.Int(1);
    record.productId = q.Text(2);
    record.type = static_cast<int>(q.Int(3));
    record.recordedAt = q.Int(4);
    if (!q.IsNull(5)) record.grantedAt = q.Int(5);
    return record;
}

std::optional<PurchaseRecord> First(Query& q) {
    if (!q.Step()) return std::nullopt;
    return ReadRecord(q);
}
}  // namespace

std::optional<PurchaseRecord> PurchaseLedger::Find(std::string_view transactionId) const {
    auto q = mDb.Prepare(std::string("SELECT ") + kColumns + " FROM purchases WHERE transaction_id = ?");
    q.Bind(1, transactionId);
    return First(q);
}

void PurchaseLedger::Record(const PurchaseRecord& record) {
    auto q = mDb.Prepare(
        "INSERT INTO purchases (transaction_id, account_id, product_id, type, recorded_at, granted_at) "
        "VALUES (?, ?, ?, ?, ?, NULL)");
    q.Bind(1, record.transactionId)
        .Bind(2, record.accountId)
        .Bind(3, record.productId)
        .Bind(4, static_cast<int64_t>(record.type))
        .Bind(5, record.recordedAt);
    q.Run();
}

std::optional<PurchaseRecord> PurchaseLedger::OldestPendingOfProduct(int64_t accountId,
                                                                     std::string_view productId) const {
    auto q = mDb.Prepare(std::string("SELECT ") + kColumns +
                         " FROM purchases WHERE account_id = ? AND granted_at IS NULL AND product_id = ?"
                         " ORDER BY recorded_at, rowid LIMIT 1");
    q.Bind(1, accountId).Bind(2, productId);
    return First(q);
}

std::optional<PurchaseRecord> PurchaseLedger::OldestPending(int64_t accountId) const {
    auto q = mDb.Prepare(std::string("SELECT ") + kColumns +
                         " FROM purchases WHERE account_id = ? AND granted_at IS NULL"
                         " ORDER BY recorded_at, rowid LIMIT 1");
    q.Bind(1, accountId);
    return First(q);
}

void PurchaseLedger::MarkGranted(std::string_view transactionId, int64_t now) {
    auto q = mDb.Prepare("UPDATE purchases SET granted_at = ? WHERE transaction_id = ? AND granted_at IS NULL");
    q.Bind(1, now).Bind(2, transactionId);
    q.Run();
}

}  // namespace server
