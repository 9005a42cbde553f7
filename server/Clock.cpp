/*
 * Turns a clock's moment into whole Unix seconds and formats such seconds as UTC text; the virtual
 * Now lets NowSeconds serve every kind of clock.
 */
#include "server/Clock.h"

#include <cstdio>
#include <ctime>

namespace server {

int64_t Clock::NowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

TimePoint ManualClock::Now() const { return TimePoint(std::chrono::seconds(mSeconds.load())); }

std::string FormatIsoUtc(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 0 seconds gives "1970-01-01T00:00:00.000Z".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000Z", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

}  // namespace server
