// The countdown text every timer of the game shows, and the daily-reset test.
#pragma once
#include <string>

#include "engine/DateTime.h"

namespace ExtensionComponents {

// Under one hour "mm:ss"; from one hour on "hh:mm:ss" with the whole total hours, so a day counts
// as 24 hours and the hours may grow past two digits (26:03:09). No sign is shown.
std::string FormatTimeSpan(engine::TimeSpan timeSpan);
std::string FormatTimeSpan(int totalSeconds);

// True when the two fall on different calendar days; the time of day does not matter.
bool UpdateInitTime(const engine::DateTime& currentTime, const engine::DateTime& compareTime);

}  // namespace ExtensionComponents
