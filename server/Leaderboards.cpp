#include "server/Leaderboards.h"

#include <algorithm>

#include "server/Database.h"
#include "server/Statistics.h"

namespace server {

namespace {

// Live values for the current version, archived ones for a past version. The live queries
// carry a dummy "? >= 0" where the archive ones test the version, so both bind alike.
struct Source {
    bool archived = false;
    int64_t version = 0;
};

Source Resolve(Database& db, const TitleConfig& config, std::string_view statistic, std::optional<int64_t> version,
               int64_t now, LeaderboardPage& page) {
    StatisticVersion current = CurrentStatisticVersion(db, config, statistic, now);
    page.nextReset = current.nextReset;
    page.version = version.value_or(current.version);
    return {page.version != current.version, page.version};
}

void ReadPage(Database& db, const Source& source, std::string_view statistic, int64_t start, int64_t count,
              LeaderboardPage& page) {
    // The rows skipped by OFFSET are walked in the rank index alone; only the page's rows are
    // joined with their accounts (a join per skipped row made a mid-board page cost ~0.1 s).
    const char* live =
        "SELECT a.player_id, COALESCE(a.display_name, ''), s.value FROM "
        "(SELECT account_id, value FROM statistics WHERE name = ? AND ? >= 0 "
        "ORDER BY value DESC, account_id LIMIT ? OFFSET ?) s "
        "JOIN accounts a ON a.id = s.account_id ORDER BY s.value DESC, s.account_id";
    const char* archived =
        "SELECT a.player_id, COALESCE(a.display_name, ''), s.value FROM "
        "(SELECT account_id, value FROM statistic_archive WHERE name = ? AND version = ? "
        "ORDER BY value DESC, account_id LIMIT ? OFFSET ?) s "
        "JOIN accounts a ON a.id = s.account_id ORDER BY s.value DESC, s.account_id";
    auto q = db.Prepare(source.archived ? archived : live);
    q.Bind(1, statistic).Bind(2, source.version).Bind(3, count).Bind(4, start);
    int64_t position = start;
    while (q.Step()) page.entries.push_back({q.Text(0), q.Text(1), position++, q.Int(2)});
}

int64_t ClampCount(int64_t maxCount) { return std::clamp<int64_t>(maxCount, 0, kMaxLeaderboardEntries); }

}  // namespace

LeaderboardPage LeaderboardFrom(Database& db, const TitleConfig& config, std::string_view statistic,
                                int64_t startPosition, int64_t maxCount, std::optional<int64_t> version, int64_t now) {
    LeaderboardPage page;
    Source source = Resolve(db, config, statistic, version, now, page);
    ReadPage(db, source, statistic, std::max<int64_t>(0, startPosition), ClampCount(maxCount), page);
    return page;
}

LeaderboardPage LeaderboardAround(Database& db, const TitleConfig& config, std::string_view statistic,
                                  int64_t accountId, int64_t maxCount, std::optional<int64_t> version, int64_t now) {
    LeaderboardPage page;
    Source source = Resolve(db, config, statistic, version, now, page);
    int64_t own = 0;
    {
        auto q = db.Prepare(source.archived
                                ? "SELECT value FROM statistic_archive WHERE name = ? AND version = ? AND account_id = ?"
                                : "SELECT value FROM statistics WHERE name = ? AND ? >= 0 AND account_id = ?");
        q.Bind(1, statistic).Bind(2, source.version).Bind(3, accountId);
        if (q.Step()) own = q.Int(0);
    }
    int64_t ahead = 0;
    {
        // Two index ranges (higher values; equal values with a lower id): an OR of the two is
        // not one range, and SQLite would scan the whole statistic.
        auto q = db.Prepare(source.archived
                                ? "SELECT (SELECT COUNT(*) FROM statistic_archive WHERE name = ?1 AND version = ?2 "
                                  "AND value > ?3) + (SELECT COUNT(*) FROM statistic_archive WHERE name = ?1 "
                                  "AND version = ?2 AND value = ?3 AND account_id < ?4)"
                                : "SELECT (SELECT COUNT(*) FROM statistics WHERE name = ?1 AND ?2 >= 0 "
                                  "AND value > ?3) + (SELECT COUNT(*) FROM statistics WHERE name = ?1 "
                                  "AND ?2 >= 0 AND value = ?3 AND account_id < ?4)");
        q.Bind(1, statistic).Bind(2, source.version).Bind(3, own).Bind(4, accountId);
        if (q.Step()) ahead = q.Int(0);
    }
    int64_t count = ClampCount(maxCount);
    ReadPage(db, source, statistic, std::max<int64_t>(0, ahead - (count - 1) / 2), count, page);
    return page;
}

}  // namespace server
