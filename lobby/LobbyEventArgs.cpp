/*
 * Text pulls the string out of the event record, and the other readers build on it, each adding
 * its own parse or bounds check. The step that fails writes the one warning and returns none; the
 * steps above pass that on silently, so a handler only has to test the result.
 */
#include "lobby/LobbyEventArgs.h"

#include "engine/Invariant.h"
#include "engine/Log.h"

namespace LobbyEventArgs {
namespace {
void Warn(const char* handler, const std::string& why) {
    engine::Log::Warning(std::string("MainRootPanel.") + handler + ": " + why + "; the event is ignored");
}
}  // namespace

std::optional<std::string> Text(const EventPtr& record, const char* handler) {
    // Two unrelated casts are tried because either record type can carry the text; a null record
    // fails both and ends in the warning.
    if (auto* arg = dynamic_cast<const Event_CommonEventArg*>(record.get())) return arg->arg1;
    if (auto* arg = dynamic_cast<const Event_CommonEventArgCancelable*>(record.get())) return arg->arg1;
    Warn(handler, "the event carries no argument");
    return std::nullopt;
}

std::optional<int> Number(const EventPtr& record, const char* handler) {
    auto text = Text(record, handler);
    if (!text) return std::nullopt;
    int value = 0;
    if (!engine::TryParseInt(*text, value)) {
        Warn(handler, "\"" + *text + "\" is not a whole number");
        return std::nullopt;
    }
    return value;
}

std::optional<int> Page(const EventPtr& record, const char* handler, int first, int last) {
    auto page = Number(record, handler);
    // Both bounds are allowed: for 0 to 4, page 4 passes and page 5 is refused. An empty result
    // skips the test, as Number has already warned.
    if (page && (*page < first || *page > last)) {
        Warn(handler, "page " + std::to_string(*page) + " is outside " + std::to_string(first) + "-" + std::to_string(last));
        return std::nullopt;
    }
    return page;
}

std::optional<float> Fraction(const EventPtr& record, const char* handler) {
    auto text = Text(record, handler);
    if (!text) return std::nullopt;
    float value = 0;
    if (!engine::TryParseFloat(*text, value)) {
        Warn(handler, "\"" + *text + "\" is not a number");
        return std::nullopt;
    }
    return value;
}

}  // namespace LobbyEventArgs
