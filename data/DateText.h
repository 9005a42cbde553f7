// Date-time texts of the tables (sale windows), read as local date-times.
#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace DateText {

// Accepts "2024-05-01", "2024-05-01 10:00", "2024-05-01 10:00:00" (also with 'T', '/' or
// '.' as separators, and a fraction of a second) and "05/01/2024 10:00:00"; nothing else.
std::optional<std::chrono::local_seconds> ParseLocalDateTime(std::string_view text);

}  // namespace DateText
