// Maps of integer ids to counts as the wire and the stored records hold them: JSON objects whose
// keys are the ids' decimal text.
#pragma once
#include <map>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

// A key's id: its whole decimal text within int range; none otherwise.
std::optional<int> IntKey(std::string_view key);

nlohmann::json IntMapJson(const std::map<int, int>& values);
// Members whose key is not a whole number or whose value is not one are left out.
std::map<int, int> IntMapFrom(const nlohmann::json& value);

}  // namespace server
