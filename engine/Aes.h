// AES-128 in CBC mode with PKCS#7 padding, through OpenSSL.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

using AesKey = std::array<std::uint8_t, 16>;
using AesIv = std::array<std::uint8_t, 16>;

// nullopt only when the cipher library fails.
std::optional<std::vector<std::uint8_t>> AesEncrypt(const AesKey& key, const AesIv& iv, std::span<const std::uint8_t> plain);
// nullopt for data that is not whole blocks or whose padding does not check out (a wrong key, damaged data).
std::optional<std::vector<std::uint8_t>> AesDecrypt(const AesKey& key, const AesIv& iv, std::span<const std::uint8_t> cipher);

}  // namespace engine
