// Reading the members of a game call's body. A game call refuses a missing or mistyped member
// with a game error code (the caller's choice, usually ERR_CHECK_CONDITION), not with a
// protocol error, so these readers answer "none" instead of throwing.
//
//   auto stageId = args::Int(body, "stageId");
//   if (!stageId) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server::args {

// A whole number within [min, max]; none when absent, null, of another type or out of range.
std::optional<int64_t> Int(const nlohmann::json& body, const char* name,
                           int64_t min = std::numeric_limits<int>::min(),
                           int64_t max = std::numeric_limits<int>::max());
std::optional<bool> Bool(const nlohmann::json& body, const char* name);
std::optional<std::string> String(const nlohmann::json& body, const char* name);
// A list of whole numbers within int range; an absent or null member is an empty list, anything
// else that is not such a list is none.
std::optional<std::vector<int>> IntList(const nlohmann::json& body, const char* name);

}  // namespace server::args
