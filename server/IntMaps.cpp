/*
 * Converts between int-to-int maps and JSON objects with decimal-text keys, dropping members it
 * cannot read instead of failing.
 */
#include "server/IntMaps.h"

#include <charconv>
#include <limits>
#include <string>

namespace server {

std::optional<int> IntKey(std::string_view key) {
    int id = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The end check rejects trailing text: "12a" parses as 12 but stops short of the key's end.
    if (ec != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    return id;
}

nlohmann::json IntMapJson(const std::map<int, int>& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [id, count] : values) out[std::to_string(id)] = count;
    return out;
}

std::map<int, int> IntMapFrom(const nlohmann::json& value) {
    std::map<int, int> out;
    // Iterating an array would yield its indices as keys, so [5, 6] would read as ids 0 and 1.
    if (!value.is_object()) return out;
    for (const auto& [key, count] : value.items()) {
        if (!count.is_number_integer()) continue;
        const int64_t number = count.get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) continue;
        if (auto id = IntKey(key)) out[*id] = static_cast<int>(number);
    }
    return out;
}

}  // namespace server
