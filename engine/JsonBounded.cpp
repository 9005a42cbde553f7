#include "engine/JsonBounded.h"

namespace engine {

namespace {
// Thrown from the parser's callback: the parser gives up at once and frees what it built,
// all of it no deeper than the bound.
struct NestedTooDeep {};
}  // namespace

template <typename J>
J ParseJsonBounded(std::string_view text, bool* tooDeep, int maxDepth) {
    if (tooDeep) *tooDeep = false;
    typename J::parser_callback_t bound = [maxDepth](int depth, typename J::parse_event_t event, J&) {
        // `depth` counts the containers already open around the one that starts.
        if ((event == J::parse_event_t::object_start || event == J::parse_event_t::array_start) && depth >= maxDepth)
            throw NestedTooDeep{};
        return true;
    };
    try {
        return J::parse(text.begin(), text.end(), bound, false);
    } catch (const NestedTooDeep&) {
        if (tooDeep) *tooDeep = true;
        return J(J::value_t::discarded);
    }
}

template nlohmann::json ParseJsonBounded<nlohmann::json>(std::string_view, bool*, int);
template nlohmann::ordered_json ParseJsonBounded<nlohmann::ordered_json>(std::string_view, bool*, int);

}  // namespace engine
