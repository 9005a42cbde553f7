// The units' lines of the battle trace (--trace): one per spawn, summon, move, death, shaman hit,
// goal arrival and defeat, under the "battle" category. Units are named by their row id and a
// serial number the manager gives each life, so two runs of one script print the same lines.
// Nothing is formatted unless tracing is on: the per-frame paths stay free of allocation.
#pragma once
#include <string>
#include <string_view>

#include "engine/Trace.h"
#include "engine/Vector.h"

namespace unit_trace {

inline std::string Cell(engine::Vector3Int c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

inline std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

template <typename MakeText>
void Line(MakeText makeText) {
    if (engine::Trace::Enabled()) engine::Trace::Line("battle", makeText());
}

}  // namespace unit_trace
