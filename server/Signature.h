// Keyed signatures of the backend's own tokens (purchase receipts, stand-in sign-in tokens):
// HMAC-SHA-256 in lower-case hex, compared in constant time.
#pragma once
#include <string>
#include <string_view>

namespace server {

// Empty when the key is empty.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
// Whether a signature given from outside is the expected one; never for an empty expected one.
bool SignatureMatches(std::string_view expected, std::string_view given);

}  // namespace server
