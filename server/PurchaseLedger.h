// The backend's record of store transactions: which player recorded which paid transaction,
// and whether its goods were granted. A transaction id belongs to one player and is granted
// once; the table lives in the call's transaction, so a failed grant leaves it pending.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;
class PurchaseStorage;

struct PurchaseRecord {
    std::string transactionId;
    int64_t accountId = 0;
    std::string productId;
    int type = 0;  // the game's purchase kind, from the product's store row
    int64_t recordedAt = 0;
    std::optional<int64_t> grantedAt;  // none while pending

    bool Granted() const { return grantedAt.has_value(); }
};

class PurchaseLedger {
public:
    explicit PurchaseLedger(Database& db);

    std::optional<PurchaseRecord> Find(std::string_view transactionId) const;
    // A new pending transaction; the id must not be recorded yet.
    void Record(const PurchaseRecord& record);
    // The player's oldest pending transaction of a product.
    std::optional<PurchaseRecord> OldestPendingOfProduct(int64_t accountId, std::string_view productId) const;
    std::optional<PurchaseRecord> OldestPending(int64_t accountId) const;
    void MarkGranted(std::string_view transactionId, int64_t now);

private:
    PurchaseStorage& mRows;
};

}  // namespace server
