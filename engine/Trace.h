// One line per notable step of a run (scene changes, windows, backend calls, battles), printed
// to stdout when tracing is on; the last lines are kept for a failing run's report.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Trace {
public:
    static void SetEnabled(bool enabled) { sEnabled = enabled; }
    static bool Enabled() { return sEnabled; }
    // "<category> <text>", e.g. Line("scene", "TitleScene"). Never pass secrets.
    static void Line(std::string_view category, std::string_view text);
    static const std::deque<std::string>& Recent() { return sRecent; }
    static void Clear() { sRecent.clear(); }
    // Hears every line (category, text) as it is made, traced or not; empty to stop (tools).
    static void SetListener(std::function<void(std::string_view, std::string_view)> listener) {
        sListener = std::move(listener);
    }

    static constexpr std::size_t kKept = 40;

private:
    static inline bool sEnabled = false;
    static inline std::deque<std::string> sRecent;
    static inline std::function<void(std::string_view, std::string_view)> sListener;
};

}  // namespace engine
