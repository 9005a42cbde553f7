/*
 * Adds the game's elapsed unscaled seconds, converted to system-clock ticks, to kStart: 90.5
 * seconds in, the answer is 12:01:30.5.
 */
#include "backend/ScriptedBackendClock.h"

#include "engine/Time.h"

server::TimePoint ScriptedBackendClock::Now() const {
    const auto since = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(engine::Time::UnscaledTime()));
    return server::TimePoint(std::chrono::seconds(kStart)) + since;
}
