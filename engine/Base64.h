// Base64 text in the standard alphabet ("A-Z a-z 0-9 + /") with "=" padding.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// nullopt for text that is not Base64: a character outside the alphabet, a length that is not a
// multiple of four, or misplaced padding. Spaces, tabs and line breaks are skipped.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
