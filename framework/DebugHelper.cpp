/*
 * Builds the coloured log lines and finds the caller's class by parsing the signature text in
 * std::source_location. Log, LogWarning and LogError pass that text to ClassOfFunction, format the
 * line and hand it to the engine's log. The scans track angle bracket depth so that spaces,
 * parentheses and "::" inside template arguments don't count as separators.
 */
#include "framework/DebugHelper.h"

#include "engine/Log.h"

namespace {
std::string Prefix(std::string_view className) {
    return "Class = <color=#" + std::string(DebugHelper::DEBUG_CLASS) + ">[" + std::string(className) + "]</color>, ";
}

// Drops a trailing template argument list: "Pool<Unit>" -> "Pool".
std::string_view WithoutTemplateArguments(std::string_view name) {
    if (name.empty() || name.back() != '>') return name;
    int depth = 0;
    // Scanning from the end finds the '<' that matches the last '>', so nested lists go as a
    // whole: "Pool<Pair<A>>" reaches depth 2 and is cut at the outer '<', leaving "Pool".
    for (std::size_t i = name.size(); i-- > 0;) {
        if (name[i] == '>') ++depth;
        else if (name[i] == '<' && --depth == 0) return name.substr(0, i);
    }
    return name;
}
}  // namespace

std::string DebugHelper::FormatLog(std::string_view className, std::string_view message, bool color) {
    if (!color) return Prefix(className) + std::string(message);
    return Prefix(className) + "[<color=#" + std::string(DEBUG_MESSAGE) + "> " + std::string(message) + "</color>]";
}

std::string DebugHelper::FormatWarningOrError(std::string_view className, std::string_view message, bool color) {
    std::string pair = std::string(message) + " = " + std::string(message);
    if (!color) return Prefix(className) + "[" + pair + "]";
    return Prefix(className) + "[<color=#" + std::string(DEBUG_MESSAGE) + ">" + pair + "</color>]";
}

std::string DebugHelper::ClassOfFunction(std::string_view signature) {
    // The qualified name ends at the parameter list: the first '(' outside template arguments.
    int depth = 0;
    // Stays npos when there is no parameter list, and substr then takes the whole signature.
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < signature.size() && open == std::string_view::npos; ++i) {
        char c = signature[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0) open = i;
    }
    // "void ui::Shop<int>::Open(int)" is now "void ui::Shop<int>::Open".
    std::string_view name = signature.substr(0, open);
    // It starts after the return type: the last space outside template arguments.
    depth = 0;
    // Read right to left, '>' enters an argument list and '<' leaves it. The example becomes
    // "ui::Shop<int>::Open"; a constructor, which has no return type, has no space to cut at and
    // stays whole.
    for (std::size_t i = name.size(); i-- > 0;) {
        char c = name[i];
        if (c == '>') ++depth;
        else if (c == '<') --depth;
        else if (c == ' ' && depth == 0) {
            name = name.substr(i + 1);
            break;
        }
    }
    // Split off the function, then keep the innermost class.
    auto lastScope = [](std::string_view text) {
        int d = 0;
        // Stops at index 1 because each step also reads the character before; the result is the
        // position of the first colon of the pair.
        for (std::size_t i = text.size(); i-- > 1;) {
            if (text[i] == '>') ++d;
            else if (text[i] == '<') --d;
            else if (d == 0 && text[i] == ':' && text[i - 1] == ':') return i - 1;
        }
        return std::string_view::npos;
    };
    auto scope = lastScope(name);
    // A name with no scope has no owner, and the log line then shows empty brackets.
    if (scope == std::string_view::npos) return {};
    // The example's owner is "ui::Shop<int>"; the next cut leaves "Shop<int>" and the last one
    // "Shop".
    std::string_view owner = name.substr(0, scope);
    auto outer = lastScope(owner);
    if (outer != std::string_view::npos) owner = owner.substr(outer + 2);
    return std::string(WithoutTemplateArguments(owner));
}

// The default caller argument is evaluated where Log is called, so a wrapper that doesn't pass its
// own caller's location on is logged under the wrapper's class.
void DebugHelper::Log(std::string_view message, bool color, std::source_location caller) {
    engine::Log::Message(FormatLog(ClassOfFunction(caller.function_name()), message, color));
}

void DebugHelper::LogWarning(std::string_view message, bool color, std::source_location caller) {
    engine::Log::Warning(FormatWarningOrError(ClassOfFunction(caller.function_name()), message, color));
}

void DebugHelper::LogError(std::string_view message, bool color, std::source_location caller) {
    engine::Log::Error(FormatWarningOrError(ClassOfFunction(caller.function_name()), message, color));
}
