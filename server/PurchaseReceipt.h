// Receipts of the purchase store: the store signs each paid transaction it hands to the game,
// and the backend grants only transactions whose receipt checks out under the same key.
// The signature is HMAC-SHA-256 over the transaction id and the product id; the key is a
// setting shared by the store and the backend, never built in.
#pragma once
#include <string>
#include <string_view>

namespace server {

class PurchaseReceipt {
public:
    // An empty key signs nothing and accepts nothing.
    explicit PurchaseReceipt(std::string key) : mKey(std::move(key)) {}

    bool HasKey() const { return !mKey.empty(); }
    // Lower-case hex; empty without a key.
    std::string Sign(std::string_view transactionId, std::string_view productId) const;
    bool Verify(std::string_view transactionId, std::string_view productId, std::string_view receipt) const;

private:
    std::string mKey;
};

}  // namespace server
