/*
 * Reads typed members out of a JSON body, answering none for a value of the wrong type or range.
 * The readers find their member through Member, check its JSON type and only then convert it,
 * because the library's get throws on some mismatches and silently converts others.
 */
#include "server/GameArgs.h"

namespace server::args {

namespace {
const nlohmann::json* Member(const nlohmann::json& body, const char* name) {
    if (!body.is_object()) return nullptr;
    auto it = body.find(name);
    // The pointer leads into body, so it holds only while body lives unchanged; the readers copy
    // the value out before they return.
    return it == body.end() || it->is_null() ? nullptr : &*it;
}
}  // namespace

std::optional<int64_t> Int(const nlohmann::json& body, const char* name, int64_t min, int64_t max) {
    const nlohmann::json* value = Member(body, name);
    if (!value || !value->is_number_integer()) return std::nullopt;
    // An unsigned JSON number above the int64 range must not wrap into it.
    if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(max)) return std::nullopt;
    int64_t number = value->get<int64_t>();
    if (number < min || number > max) return std::nullopt;
    return number;
}

std::optional<bool> Bool(const nlohmann::json& body, const char* name) {
    const nlohmann::json* value = Member(body, name);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::string> String(const nlohmann::json& body, const char* name) {
    const nlohmann::json* value = Member(body, name);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::vector<int>> IntList(const nlohmann::json& body, const char* name) {
    const nlohmann::json* value = Member(body, name);
    std::vector<int> list;
    if (!value) return list;
    if (!value->is_array()) return std::nullopt;
    for (const auto& item : *value) {
        if (!item.is_number_integer()) return std::nullopt;
        // Tested as unsigned first: 18446744073709551615 would become -1 in the int64 read below
        // and pass the range check.
        if (item.is_number_unsigned() && item.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        int64_t number = item.get<int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
        list.push_back(static_cast<int>(number));
    }
    return list;
}

}  // namespace server::args
