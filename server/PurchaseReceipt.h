// Receipts of the purchase store: the store signs each paid transaction it hands to the game,
// and the backend grants only transactions whose receipt checks out under the same key.
// The signature is HMAC-SHA-256 over the transaction id and the product id; the key is a
// setting shared by the store and the backend, never built in.
#pragma once
#include <string>
#include <string_view>

namespace server {

// The environment variable holding the receipt key shared by the purchase store and the backend.
inline constexpr const char* kPurchaseKeyVariable = "BRACKMOOR_PURCHASE_KEY";

// This process's receipt key: the variable's value, or, when it is unset, a random key drawn
// once per process (the in-process store and backend then share it; a backend in another
// process refuses those receipts until both are given the same key).
const std::string& ProcessPurchaseKey();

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
