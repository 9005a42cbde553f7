/*
 * Turns a time span into countdown text and tells whether two moments lie on different dates.
 */
#include "framework/TimeSpanFormat.h"

#include <cstdlib>

#include "engine/Format.h"

namespace ExtensionComponents {

std::string FormatTimeSpan(engine::TimeSpan timeSpan) {
    int minutes = std::abs(timeSpan.Minutes());
    int seconds = std::abs(timeSpan.Seconds());
    // 3599 seconds give 59:59 and 3600 give 01:00:00. The absolute values above keep a minus sign
    // out of the minutes and seconds.
    if (timeSpan.Ticks() < engine::TimeSpan::TicksPerHour) return engine::Format("{0:D2}:{1:D2}", minutes, seconds);
    long long totalHours = timeSpan.Ticks() / engine::TimeSpan::TicksPerHour;
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", totalHours, minutes, seconds);
}

std::string FormatTimeSpan(int totalSeconds) {
    // Widened before the multiplication, so the tick count is not formed in int.
    return FormatTimeSpan(engine::TimeSpan::FromTicks(static_cast<std::int64_t>(totalSeconds) * engine::TimeSpan::TicksPerSecond));
}

bool UpdateInitTime(const engine::DateTime& currentTime, const engine::DateTime& compareTime) {
    return currentTime.Year() != compareTime.Year() || currentTime.Month() != compareTime.Month() ||
           currentTime.Day() != compareTime.Day();
}

}  // namespace ExtensionComponents
