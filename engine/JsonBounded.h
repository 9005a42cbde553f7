// Parsing JSON text that comes from outside (a request, a reply, a saved file) with a bound on
// its nesting. nlohmann-json copies, compares and writes values recursively, so a text nested
// a few thousand levels deep runs the stack out on the first copy; the bound is checked while
// the text is read, before any value deeper than it exists.
//
//   bool tooDeep = false;
//   nlohmann::json value = engine::ParseJsonBounded<nlohmann::json>(text, &tooDeep);
//   if (value.is_discarded()) ...   // not JSON, or nested past kMaxJsonDepth (tooDeep)
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than every record the game and its backend exchange or store.
inline constexpr int kMaxJsonDepth = 64;

// A discarded value when the text is not JSON or holds an object or array inside more than
// `maxDepth` enclosing ones. Never throws. Instantiated for nlohmann::json and ordered_json.
template <typename J>
J ParseJsonBounded(std::string_view text, bool* tooDeep = nullptr, int maxDepth = kMaxJsonDepth);

}  // namespace engine
