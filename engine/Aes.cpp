/*
 * Both directions go through Run, which takes an OpenSSL cipher context through init, update and
 * final and frees it on every return path. The whole result comes back at once, and a failure at
 * any step gives nullopt, not partial output.
 */
#include "engine/Aes.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {
namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

std::optional<std::vector<std::uint8_t>> Run(bool encrypt, const AesKey& key, const AesIv& iv, std::span<const std::uint8_t> input) {
    // OpenSSL takes and reports lengths as int; the margin leaves room for the padding block.
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 32)) return std::nullopt;
    // Padding adds 1 to 16 bytes, so even an empty text encrypts to one whole block.
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) return std::nullopt;
    Context context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Room for that extra block: 16 bytes encrypt to 32.
    std::vector<std::uint8_t> out(input.size() + 16);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // When decrypting, this checks and strips the padding; on failure the bytes already written
    // are dropped.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> AesEncrypt(const AesKey& key, const AesIv& iv, std::span<const std::uint8_t> plain) {
    return Run(true, key, iv, plain);
}

std::optional<std::vector<std::uint8_t>> AesDecrypt(const AesKey& key, const AesIv& iv, std::span<const std::uint8_t> cipher) {
    return Run(false, key, iv, cipher);
}

}  // namespace engine
