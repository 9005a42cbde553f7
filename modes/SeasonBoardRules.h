// The season board's decisions, apart from any window so tests can run them on a fixed clock:
// which entries a board lists, the player's own entry, the stored end of the reset window, the
// countdown's text with the reset-window flag, and whether a previous season's reward is due.
// SeasonBoard applies them to its controls.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "backend/PlayerRecords.h"
#include "engine/DateTime.h"
#include "modes/LeaderBoardAnswer.h"

namespace SeasonBoardRules {

// The entries whose value is not 0, in the answer's order.
std::vector<LeaderBoardEntry> ShownEntries(const std::vector<LeaderBoardEntry>& entries);

// The first entry of the player (by backend id, never by name), or null.
const LeaderBoardEntry* OwnEntry(const std::vector<LeaderBoardEntry>& entries, const std::string& playerId);

// The rank line of a previous season's popup: the player's place, or "-" outside the list.
std::string LastRankText(const std::vector<LeaderBoardEntry>& entries, const std::string& playerId);

struct StoredReset {
    std::optional<engine::DateTime> Stored;   // the end of the reset window, local time
    bool ClearFlag = false;                   // the stored window had passed: the flag starts clear
};
// A stored end still ahead stays; an absent or passed one becomes the next reset (universal)
// in local time plus `rankInitMinutes`, or none when the board reports no next reset.
StoredReset RenewStoredReset(std::optional<engine::DateTime> stored, std::optional<engine::DateTime> nextReset,
                             engine::DateTime now, int rankInitMinutes);

struct Countdown {
    std::string Text;
    bool IsInitTime = false;   // the flag after this frame (never cleared here)
};
// The countdown at `now` (local) for a season ending at `seasonEnd` (local); the flag is set
// from the reset until the stored end, and in the last `rankInitMinutes` before the reset.
Countdown CountdownAt(engine::DateTime seasonEnd, engine::DateTime now, std::optional<engine::DateTime> stored,
                      bool isInitTime, int rankInitMinutes);

// Gems or bells pending: either is enough.
bool IsPVPRewardDue(const std::optional<PVPRankRewardData>& reward);
// Not claimed yet and worth at least one gem (a new account holds {isGet false, count 0}).
bool IsInfiniteWaveRewardDue(const std::optional<InfiniteWaveRankRewardData>& reward);

}  // namespace SeasonBoardRules
