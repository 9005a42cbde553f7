// Unguessable texts (session tickets, ids) and the hash under which tickets are stored.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// Lower-case hex of `bytes` bytes from the system's cryptographic generator.
std::string RandomHex(std::size_t bytes);
// Lower-case hex SHA-256.
std::string Sha256Hex(std::string_view text);

}  // namespace server
