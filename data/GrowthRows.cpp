/*
 * Reads each buff list at the shared CurrentBuffIndex, giving 0 when it is negative or past that
 * list's end.
 */
#include "data/GrowthRows.h"

#include <span>

namespace {
float EntryOrZero(std::span<const float> values, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : 0.0f;
}
}  // namespace

float SynergyProto::BuffValue1() const { return EntryOrZero(BuffValues1, CurrentBuffIndex); }
float SynergyProto::BuffValue2() const { return EntryOrZero(BuffValues2, CurrentBuffIndex); }
