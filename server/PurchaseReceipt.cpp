/*
 * Makes and checks purchase receipts: Sign computes a keyed hash over both ids joined by a
 * newline, and Verify computes it again for comparison with the receipt it was given.
 */
#include "server/PurchaseReceipt.h"

#include <cstdlib>

#include "server/Secrets.h"
#include "server/Signature.h"

namespace server {

const std::string& ProcessPurchaseKey() {
    // Initialised on the first call and kept until the process ends, so later changes to the
    // variable have no effect. A variable that is set but empty counts as unset.
    static const std::string key = [] {
        const char* value = std::getenv(kPurchaseKeyVariable);
        return value && *value ? std::string(value) : RandomHex(32);
    }();
    return key;
}

std::string PurchaseReceipt::Sign(std::string_view transactionId, std::string_view productId) const {
    if (mKey.empty() || transactionId.empty()) return {};
    // The separator keeps ("ab", "c") and ("a", "bc") apart; neither id may hold a newline.
    if (transactionId.find('\n') != std::string_view::npos || productId.find('\n') != std::string_view::npos) return {};
    std::string message;
    message.reserve(transactionId.size() + productId.size() + 1);
    message.append(transactionId).append("\n").append(productId);
    return HmacSha256Hex(mKey, message);
}

bool PurchaseReceipt::Verify(std::string_view transactionId, std::string_view productId,
                             std::string_view receipt) const {
    return SignatureMatches(Sign(transactionId, productId), receipt);
}

}  // namespace server
