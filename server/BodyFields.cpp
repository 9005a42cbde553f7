/*
 * Reads typed members of a call's body, keeping "absent" apart from "wrong". The readers look a
 * member up through one helper, which treats a body that is no object, a missing key and a null
 * alike as absent. Absence gives the caller an empty value or its fallback, except where the
 * member is required; a wrong type throws and ends the call.
 */
#include "server/BodyFields.h"

#include <cstdint>

#include "server/CallRefused.h"

namespace server::body {

namespace {
// Callers use the value right after their check with no else branch, so this must never return.
[[noreturn]] void Invalid(const char* name, const char* wanted) {
    throw CallRefused("InvalidParams", std::string("\"") + name + "\" must be " + wanted);
}
// The pointer leads into `body` and is good only while that object lives unchanged.
const nlohmann::json* Member(const nlohmann::json& body, const char* name) {
    if (!body.is_object()) return nullptr;
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return nullptr;
    return &*it;
}
}  // namespace

std::optional<std::string> OptionalString(const nlohmann::json& body, const char* name) {
    const nlohmann::json* value = Member(body, name);
    if (!value) return std::nullopt;
    if (!value->is_string()) Invalid(name, "a string");
    return value->get<std::string>();
}

std::string RequiredString(const nlohmann::json& body, const char* name) {
    auto value = OptionalString(body, name);
    // Only absence is refused: an empty string counts as given.
    if (!value) Invalid(name, "given");
    return *value;
}

std::optional<int64_t> OptionalInt(const nlohmann::json& body, const char* name) {
    const nlohmann::json* value = Member(body, name);
    if (!value) return std::nullopt;
    // Numbers held as floating point fail here even when whole, so 3.0 is refused and 3 is taken.
    if (!value->is_number_integer()) Invalid(name, "a whole number");
    // An unsigned number past the int64 range would wrap into it.
    if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        Invalid(name, "a whole number in range");
    return value->get<int64_t>();
}

bool OptionalBool(const nlohmann::json& body, const char* name, bool fallback) {
    const nlohmann::json* value = Member(body, name);
    if (!value) return fallback;
    // Nothing is converted: 0, 1 and "true" are refused.
    if (!value->is_boolean()) Invalid(name, "true or false");
    return value->get<bool>();
}

std::vector<std::string> OptionalStringList(const nlohmann::json& body, const char* name) {
    std::vector<std::string> list;
    const nlohmann::json* value = Member(body, name);
    if (!value) return list;
    if (!value->is_array()) Invalid(name, "a list of strings");
    for (const auto& item : *value) {
        // One wrong element refuses the whole call, so a caller never gets part of a list.
        if (!item.is_string()) Invalid(name, "a list of strings");
        list.push_back(item.get<std::string>());
    }
    return list;
}

}  // namespace server::body
