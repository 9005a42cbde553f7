/*
 * Builds each line once, keeps the latest kKept, then tells the listener and, when enabled, prints
 * it, flushing at once so a crash does not lose it.
 */
#include "engine/Trace.h"

#include <cstdio>

#include "engine/Time.h"

namespace engine {

void Trace::Line(std::string_view category, std::string_view text) {
    std::string line = "[" + std::to_string(Time::FrameCount()) + "] " + std::string(category) + " " + std::string(text);
    sRecent.push_back(line);
    if (sRecent.size() > kKept) sRecent.pop_front();
    if (sListener) sListener(category, text);
    if (sEnabled) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

}  // namespace engine
