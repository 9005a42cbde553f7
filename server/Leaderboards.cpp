/*
 * Builds one page of a statistic's ranking, read either from a given position or around an
 * account. Both ways first settle which version to list, then read ranked rows from storage and
 * turn them into entries with player ids and names. The rows carry no position: each page works
 * out its first one and counts on from there. A page without entries still carries its version and
 * reset time.
 */
#include "server/Leaderboards.h"

#include <algorithm>

#include "server/Accounts.h"
#include "server/Database.h"
#include "server/StatisticStorage.h"
#include "server/Statistics.h"

namespace server {

namespace {

// Live values for the current version, archived ones for a past version.
StatisticBoard Resolve(Database& db, const TitleConfig& config, std::string_view statistic,
                       std::optional<int64_t> version, int64_t now, LeaderboardPage& page) {
    StatisticVersion current = CurrentStatisticVersion(db, config, statistic, now);
    page.nextReset = current.nextReset;
    page.version = version.value_or(current.version);
    // Asking for the current version by its number gives the live board, as asking for none does.
    return {statistic, page.version, page.version != current.version};
}

// A negative count becomes 0 and so an empty page; 500 becomes 100.
int64_t ClampCount(int64_t maxCount) { return std::clamp<int64_t>(maxCount, 0, kMaxLeaderboardEntries); }

void AddEntries(Database& db, const std::vector<RankedValue>& rows, int64_t firstPosition, LeaderboardPage& page) {
    Accounts accounts(db);
    int64_t position = firstPosition;
    for (const RankedValue& row : rows) {
        if (auto account = accounts.FindById(row.accountId))
            page.entries.push_back({account->playerId, account->displayName.value_or(""), position, row.value});
        // Counted on even when the account is not found: if the row at 5 has none, the page lists
        // 4 and 6, and the others keep their true places.
        ++position;
    }
}

}  // namespace

LeaderboardPage LeaderboardFrom(Database& db, const TitleConfig& config, std::string_view statistic,
                                int64_t startPosition, int64_t maxCount, std::optional<int64_t> version, int64_t now) {
    LeaderboardPage page;
    const StatisticBoard board = Resolve(db, config, statistic, version, now, page);
    const int64_t start = std::max<int64_t>(0, startPosition);
    const int64_t count = ClampCount(maxCount);
    StatisticStorage& rows = db.StatisticRows();
    // Keyset paging: the entry at the start is found from the counts, the page read on from it.
    const std::optional<RankedValue> first = count > 0 ? rows.EntryAt(board, start) : std::nullopt;
    if (!first) return page;
    AddEntries(db, rows.Neighbours(board, first->value, first->accountId, StatisticStorage::Direction::Down, count),
               start, page);
    return page;
}

LeaderboardPage LeaderboardAround(Database& db, const TitleConfig& config, std::string_view statistic,
                                  int64_t accountId, int64_t maxCount, std::optional<int64_t> version, int64_t now) {
    LeaderboardPage page;
    const StatisticBoard board = Resolve(db, config, statistic, version, now, page);
    StatisticStorage& rows = db.StatisticRows();
    const int64_t own = rows.ValueOf(board, accountId).value_or(0);
    const int64_t ahead = rows.PlacesAhead(board, own, accountId);
    const int64_t count = ClampCount(maxCount);
    // Less than half the page goes ahead of the account: a count of 10 allows 4 entries before it
    // and leaves 6. With only 2 places ahead, those 2 are taken and 8 are left.
    const int64_t before = std::min(ahead, count > 0 ? (count - 1) / 2 : 0);
    // The page is read from the account's place outwards (keyset paging), never skipping the
    // places ahead: up the board for the entries before it, down for the rest.
    std::vector<RankedValue> ranked = rows.Neighbours(board, own, accountId, StatisticStorage::Direction::Up, before);
    // Reading up the board gives the nearest entry first, while the page lists the highest first.
    std::reverse(ranked.begin(), ranked.end());
    std::vector<RankedValue> behind = rows.Neighbours(board, own, accountId, StatisticStorage::Direction::Down,
                                                      count - static_cast<int64_t>(ranked.size()));
    ranked.insert(ranked.end(), behind.begin(), behind.end());
    // With 7 places ahead and 4 of them shown, the page starts at position 3 and the account's own
    // place is 7.
    AddEntries(db, ranked, ahead - before, page);
    return page;
}

}  // namespace server
