#include "engine/Json.h"

#include "engine/JsonBounded.h"
#include "engine/Log.h"

namespace engine::detail {

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    bool tooDeep = false;
    Json parsed = ParseJsonBounded<Json>(text, &tooDeep);
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    if (parsed.is_discarded()) {
        // Read again for the parser's own message: it stops where the first read did, before
        // any nesting past the bound.
        try {
            (void)Json::parse(text.begin(), text.end());
            error = "not valid JSON";
        } catch (const std::exception& e) {
            error = e.what();
        }
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string DumpJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Only the reason is logged: the text itself may hold a player's private data.
// The parser's messages quote the text they stopped at ("last read: '...'"); that text may be
// private (a login record), so the quote is left out of the log.
std::string WithoutQuotedInput(std::string reason) {
    const std::string marker = "last read: '";
    auto start = reason.find(marker);
    if (start == std::string::npos) return reason;
    auto end = reason.find("'; ", start + marker.size());
    reason.replace(start, end == std::string::npos ? std::string::npos : end + 3 - start, "");
    return reason;
}

void LogJsonFailure(const std::string& reason) { Log::Error("JSON: " + WithoutQuotedInput(reason)); }

}  // namespace engine::detail
