// The engine's log: three levels and any number of subscribers.
// Errors and warnings are echoed to stderr unless echo is turned down (tests do).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Subscriber = std::function<void(LogLevel, const std::string&)>;

    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for Unsubscribe. Safe to call from any thread.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);

    // Lowest level echoed to stderr; pass a level above Error to silence.
    static void SetEchoLevel(int level);
};

// Collects log lines while alive; handy in tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return mLines; }
    bool Contains(LogLevel level, std::string_view part) const;
    int Count(LogLevel level) const;
    void Clear() { mLines.clear(); }

private:
    int mId;
    std::vector<Line> mLines;
};

}  // namespace engine
