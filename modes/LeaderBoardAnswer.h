// A leaderboard as the backend answers it ("GetLeaderBoard", "GetLeaderBoardAroundPlayer"): its
// entries in rank order, the season's version and the next reset. The season boards, the rank
// popups and the versus search read answers through ReadLeaderBoardAnswer.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"

struct LeaderBoardEntry {
    std::string DisplayName;
    std::string PlayFabId;   // the player's backend id
    int Position = 0;        // 0 for the first place
    int StatValue = 0;
};

struct LeaderBoardAnswer {
    std::vector<LeaderBoardEntry> Entries;
    bool HasEntryList = false;                  // the answer carried a "Leaderboard" list
    int Version = 0;
    std::optional<engine::DateTime> NextReset;  // universal time; none for a board without resets
};

// None when the answer is not a leaderboard (not an object, or a list of the wrong shape). An
// entry without a name or id reads them empty; a missing or unreadable next reset reads none.
std::optional<LeaderBoardAnswer> ReadLeaderBoardAnswer(const engine::Json& answer);

// The backend's body of a leaderboard call: the statistic, at most `maxResults` rows, an
// optional past version and (around a player) the player's id.
engine::Json LeaderBoardRequest(const std::string& statistic, int maxResults, std::optional<int> version = {},
                                std::optional<std::string> playerId = {});
