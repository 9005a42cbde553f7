/*
 * Feeds the bundle's assets, in the fixed order of kDataAssetNames, through one SHA-256 context
 * and returns the hash as hex, or an empty string when an OpenSSL call fails.
 */
#include "data/TablesDigest.h"

#include <memory>

#include <openssl/evp.h>

std::string TablesDigest(const DataAssets& assets) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    for (std::string_view name : kDataAssetNames) {
        auto it = assets.find(std::string(name));
        // An absent asset hashes exactly like one with an empty text.
        const std::string_view text = it != assets.end() ? std::string_view(it->second) : std::string_view();
        // Name and length mark where each text ends, so bytes can't move between neighbouring
        // assets and leave the digest unchanged.
        const std::string head = std::string(name) + '\0' + std::to_string(text.size()) + '\0';
        if (EVP_DigestUpdate(ctx.get(), head.data(), head.size()) != 1 ||
            EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}
