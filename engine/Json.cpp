#include "engine/Json.h"

#include "engine/Log.h"

namespace engine::detail {

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string DumpJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Only the reason is logged: the text itself may hold a player's private data.
void LogJsonFailure(const std::string& reason) { Log::Error("JSON: " + reason); }

}  // namespace engine::detail
