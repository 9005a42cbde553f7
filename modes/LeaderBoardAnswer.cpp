/*
 * Turns the backend's leaderboard JSON into typed entries and builds the body of the request for
 * it. Wrong shapes of the answer or its list reject the whole answer, while wrong single fields
 * fall back to empty text, 0 or no reset time.
 */
#include "modes/LeaderBoardAnswer.h"

namespace {

std::string TextOr(const engine::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON integer counts: 12 reads 12, but 12.5 or the text "12" reads 0.
int IntOr(const engine::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

std::optional<LeaderBoardAnswer> ReadLeaderBoardAnswer(const engine::Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    LeaderBoardAnswer out;
    // A missing or null list is still a valid answer, with HasEntryList false; an empty list sets
    // it true. One row that is not an object rejects everything.
    if (auto list = answer.find("Leaderboard"); list != answer.end() && !list->is_null()) {
        if (!list->is_array()) return std::nullopt;
        out.HasEntryList = true;
        for (const auto& row : *list) {
            if (!row.is_object()) return std::nullopt;
            out.Entries.push_back({TextOr(row, "DisplayName"), TextOr(row, "PlayFabId"), IntOr(row, "Position"),
                                   IntOr(row, "StatValue")});
        }
    }
    out.Version = IntOr(answer, "Version");
    if (auto reset = answer.find("NextReset"); reset != answer.end() && reset->is_string()) {
        engine::DateTime when;
        if (engine::DateTime::TryParse(reset->get<std::string>(), when)) out.NextReset = when.ToUniversalTime();
    }
    return out;
}

engine::Json LeaderBoardRequest(const std::string& statistic, int maxResults, std::optional<int> version,
                                std::optional<std::string> playerId) {
    engine::Json body{{"StatisticName", statistic}, {"MaxResultsCount", maxResults}};
    // Tests presence, not value, so version 0 is sent too. An absent option leaves its key out.
    if (version) body["Version"] = *version;
    if (playerId) body["PlayFabId"] = *playerId;
    return body;
}
