/*
 * Works out the board's decisions from its arguments alone: the current time is passed in, not
 * read from a clock. RenewStoredReset yields the end of the reset window, and CountdownAt uses
 * that value on later calls to tell whether the window is open.
 */
#include "modes/SeasonBoardRules.h"

#include <cmath>

#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/TimeSpanFormat.h"

namespace SeasonBoardRules {

std::vector<LeaderBoardEntry> ShownEntries(const std::vector<LeaderBoardEntry>& entries) {
    std::vector<LeaderBoardEntry> shown;
    for (const auto& entry : entries)
        if (entry.StatValue != 0) shown.push_back(entry);
    return shown;
}

// The result points into the given list, so it is valid only as long as that list lives unchanged.
const LeaderBoardEntry* OwnEntry(const std::vector<LeaderBoardEntry>& entries, const std::string& playerId) {
    if (playerId.empty()) return nullptr;
    for (const auto& entry : entries)
        if (entry.PlayFabId == playerId) return &entry;
    return nullptr;
}

std::string LastRankText(const std::vector<LeaderBoardEntry>& entries, const std::string& playerId) {
    const auto* own = OwnEntry(entries, playerId);
    // Positions count from 0: position 0 is shown as 1.
    return StringTable::GetStringFormatKey(StringConstants::RANK_FORMAT,
                                           own ? std::to_string(own->Position + 1) : std::string("-"));
}

StoredReset RenewStoredReset(std::optional<engine::DateTime> stored, std::optional<engine::DateTime> nextReset,
                             engine::DateTime now, int rankInitMinutes) {
    if (stored && *stored >= now) return {stored, false};
    StoredReset renewed;
    // With nothing stored there was no window to end, so the flag is left alone.
    renewed.ClearFlag = stored.has_value();
    // A reset at 00:00 local time with 10 minutes stores 00:10.
    if (nextReset) renewed.Stored = nextReset->ToLocalTime().AddMinutes(rankInitMinutes);
    return renewed;
}

Countdown CountdownAt(engine::DateTime seasonEnd, engine::DateTime now, std::optional<engine::DateTime> stored,
                      bool isInitTime, int rankInitMinutes) {
    const engine::TimeSpan span = seasonEnd - now;
    // Rounded up: 1.2 days left gives 2 and the day text, while exactly 1 day or less gives the
    // clock text.
    const int days = static_cast<int>(std::ceil(static_cast<float>(span.TotalDays())));
    Countdown out;
    out.IsInitTime = isInitTime;
    if (!out.IsInitTime && stored)
        out.IsInitTime = stored->AddMinutes(-rankInitMinutes) <= now && now <= *stored;
    if (days >= 2) {
        out.Text = StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME, "Day - " + std::to_string(days));
    } else if (span < engine::TimeSpan::Zero()) {
        out.Text = StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME, std::string("00:00"));
    } else {
        out.Text = StringTable::GetStringFormatKey(StringConstants::REMAIN_TIME, ExtensionComponents::FormatTimeSpan(span));
        if (span.TotalMinutes() <= rankInitMinutes) out.IsInitTime = true;
    }
    return out;
}

bool IsPVPRewardDue(const std::optional<PVPRankRewardData>& reward) {
    return reward && (reward->GemCount >= 1 || reward->BellCount >= 1);
}

bool IsInfiniteWaveRewardDue(const std::optional<InfiniteWaveRankRewardData>& reward) {
    return reward && !reward->IsGet && reward->Count >= 1;
}

}  // namespace SeasonBoardRules
