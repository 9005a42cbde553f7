// Developer log lines that name the calling class in colour:
//   Class = <color=#FFFFF>[BattleManager]</color>, wave started
// The calling class is taken from the caller's own function, so callers pass only the message.
#pragma once
#include <source_location>
#include <string>
#include <string_view>

class DebugHelper {
public:
    // `color` also colours the message.
    static void Log(std::string_view message, bool color = false,
                    std::source_location caller = std::source_location::current());
    static void LogWarning(std::string_view message, bool color = false,
                           std::source_location caller = std::source_location::current());
    static void LogError(std::string_view message, bool color = false,
                         std::source_location caller = std::source_location::current());

    // The lines as written, for a given class name.
    static std::string FormatLog(std::string_view className, std::string_view message, bool color);
    static std::string FormatWarningOrError(std::string_view className, std::string_view message, bool color);
    // The class that declares a function, from its compiler-given signature ("" for a free function).
    static std::string ClassOfFunction(std::string_view functionSignature);

    // Colour texts of the class name and of the message.
    static constexpr std::string_view DEBUG_CLASS = "FFFFF";
    static constexpr std::string_view DEBUG_MESSAGE = "990000";
};
