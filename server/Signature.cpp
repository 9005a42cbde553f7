/*
 * Makes HMAC-SHA-256 signatures as hex text and compares them. An empty text stands for "no
 * signature", both for an empty key and for a failed HMAC, and SignatureMatches refuses it as the
 * expected value.
 */
#include "server/Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace server {

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
    if (key.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), digest, &length))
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

bool SignatureMatches(std::string_view expected, std::string_view given) {
    // CRYPTO_memcmp reads the same length from both texts, so unequal sizes must be turned away
    // first.
    if (expected.empty() || given.size() != expected.size()) return false;
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace server
