// An on-screen developer console: while enabled it collects the engine's log lines (at most
// maxEntries, dropping the oldest), counts them per group, and answers what to show: the rows
// that pass the filter, collapsed or not, and the labels of the filter toggles.
// Log lines may arrive from any thread; the console guards its list.
#pragma once
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"

class ConsoleGUI : public engine::Component {
public:
    // The engine's log kinds, in this order.
    enum class LogKind { Error = 0, Assert = 1, Warning = 2, Message = 3, Exception = 4 };
    // Masks and counts group the kinds: warning, message, and error for all the rest.
    enum class LogGroup { Message, Warning, Error };
    static LogGroup GroupOf(LogKind kind);
    static LogKind KindOf(engine::LogLevel level);

    struct LogMask {
        bool message = true;
        bool warning = true;
        bool error = true;
        bool Filter(LogKind kind) const;
    };

    struct Entry {
        std::string key;  // kind number, ":", message, line feed, stack trace
        std::string log;
        std::string logSpaced;
        std::string stacktrace;
        std::string stacktraceTabed;
        LogKind type = LogKind::Message;
        bool expanded = false;
        static Entry Make(std::string_view log, std::string_view stacktrace, LogKind type);
    };

    enum class Position { Bottom = 0, Top = 1 };

    struct Counts {
        int messageCount = 0;
        int warningCount = 0;
        int errorCount = 0;
    };

    Position position = Position::Bottom;
    LogMask captureLogMask;
    LogMask filterLogMask;
    LogMask autoShowOnLogMask{false, false, false};
    int maxEntries = 1000;
    int fontSize = 30;
    bool collapse = false;
    bool autoScroll = true;
    bool unlockCursorWhenVisible = true;
    float scrollPosition = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~ConsoleGUI() override;

    bool isVisible() const;
    void SetVisible(bool visibility);
    void ToggleVisible() { SetVisible(!isVisible()); }
    void Clear();
    void CaptureLog(std::string_view log, std::string_view stacktrace, LogKind type);

    // Every collected entry, oldest first, and the counts of all of them.
    std::vector<Entry> Entries() const;
    Counts TotalCounts() const;
    // What the console shows: the counts of the filter row (of the first of each equal key when
    // collapsed) and the entries that pass the filter.
    Counts ShownCounts() const;
    std::vector<Entry> ShownEntries() const;
    // The label of a filter toggle: " 3 Message(s)".
    static std::string FilterLabel(LogGroup group, int count);

    static int windowheight(int screenHeight) { return static_cast<int>(std::floor(0.8 * screenHeight)); }
    int getExpendedRatio(int size) const { return static_cast<int>(std::floor(size * fontSize / 10.0)); }

private:
    std::vector<Entry> CollapsedLocked() const;

    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
    Counts mCounts;
    bool mVisible = false;
    int mSubscription = 0;
};
