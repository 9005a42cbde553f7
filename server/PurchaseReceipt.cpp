#include "server/PurchaseReceipt.h"

#include <cstdlib>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "server/Secrets.h"

namespace server {

const std::string& ProcessPurchaseKey() {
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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), mKey.data(), static_cast<int>(mKey.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length))
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

bool PurchaseReceipt::Verify(std::string_view transactionId, std::string_view productId,
                             std::string_view receipt) const {
    std::string expected = Sign(transactionId, productId);
    if (expected.empty() || receipt.size() != expected.size()) return false;
    return CRYPTO_memcmp(expected.data(), receipt.data(), expected.size()) == 0;
}

}  // namespace server
