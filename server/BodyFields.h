// Reading members of a call's JSON body; a member of the wrong type refuses the call
// with "InvalidParams" instead of throwing a JSON error.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server::body {

std::optional<std::string> OptionalString(const nlohmann::json& body, const char* name);
std::string RequiredString(const nlohmann::json& body, const char* name);
std::optional<int64_t> OptionalInt(const nlohmann::json& body, const char* name);
bool OptionalBool(const nlohmann::json& body, const char* name, bool fallback);
std::vector<std::string> OptionalStringList(const nlohmann::json& body, const char* name);

}  // namespace server::body
