#include "store/StoreCountdown.h"

#include <cmath>

#include "engine/Format.h"
#include "framework/TimeSpanFormat.h"

// Any started day counts whole: 25 hours is about 1.04 days and gives 2, so the countdown reads
// "Day - 2", while exactly 24 hours gives 1 and uses the time-span format.
int DaysLeft(engine::DateTime end, engine::DateTime now) {
    return static_cast<int>(std::ceil((end - now).TotalDays()));
}

std::optional<std::string> CountdownContent(engine::DateTime end, engine::DateTime now) {
    const int days = DaysLeft(end, now);
    if (days >= 2) return engine::Format("Day - {0}", {days});
    // An end equal to now still yields a zero span.
    if (end < now) return std::nullopt;
    return ExtensionComponents::FormatTimeSpan(end - now);
}

engine::DateTime LocalDateTime(std::chrono::local_seconds time) {
    return engine::DateTime(engine::DateTime::UnixEpochTicks + time.time_since_epoch().count() * engine::TimeSpan::TicksPerSecond,
                            engine::DateTimeKind::Local);
}
