#include "server/Leaderboards.h"

#include <algorithm>

#include "server/sqlite/SqliteDatabase.h"
#include "server/StatisticRanks.h"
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
    auto q = SqliteOf(db).Prepare(source.archived ? archived : live);
    q.Bind(1, statistic).Bind(2, source.version).Bind(3, count).Bind(4, start);
    int64_t position = start;
    while (q.Step()) page.entries.push_back({q.Text(0), q.Text(1), position++, q.Int(2)});
}

int64_t ClampCount(int64_t maxCount) { return std::clamp<int64_t>(maxCount, 0, kMaxLeaderboardEntries); }

struct Ranked {
    int64_t accountId = 0;
    int64_t value = 0;
};

// From a place on the board: Up lists the entries ahead of (value, accountId), nearest first;
// Down lists the entry itself and those behind it. Each side is two index ranges, the ties on
// the value and then the other values, so that no query walks more than the rows it returns.
enum class Direction { Up, Down };

void ReadFrom(Database& db, const Source& source, std::string_view statistic, int64_t value, int64_t accountId,
              Direction direction, int64_t limit, std::vector<Ranked>& rows) {
    if (limit <= 0) return;
    const bool up = direction == Direction::Up;
    const char* ties[2][2] = {
        {"SELECT account_id, value FROM statistics WHERE name = ?1 AND ?2 >= 0 AND value = ?3 AND account_id >= ?4 "
         "ORDER BY account_id LIMIT ?5",
         "SELECT account_id, value FROM statistics WHERE name = ?1 AND ?2 >= 0 AND value = ?3 AND account_id < ?4 "
         "ORDER BY account_id DESC LIMIT ?5"},
        {"SELECT account_id, value FROM statistic_archive WHERE name = ?1 AND version = ?2 AND value = ?3 "
         "AND account_id >= ?4 ORDER BY account_id LIMIT ?5",
         "SELECT account_id, value FROM statistic_archive WHERE name = ?1 AND version = ?2 AND value = ?3 "
         "AND account_id < ?4 ORDER BY account_id DESC LIMIT ?5"},
    };
    const char* others[2][2] = {
        {"SELECT account_id, value FROM statistics WHERE name = ?1 AND ?2 >= 0 AND value < ?3 "
         "ORDER BY value DESC, account_id LIMIT ?4",
         "SELECT account_id, value FROM statistics WHERE name = ?1 AND ?2 >= 0 AND value > ?3 "
         "ORDER BY value, account_id DESC LIMIT ?4"},
        {"SELECT account_id, value FROM statistic_archive WHERE name = ?1 AND version = ?2 AND value < ?3 "
         "ORDER BY value DESC, account_id LIMIT ?4",
         "SELECT account_id, value FROM statistic_archive WHERE name = ?1 AND version = ?2 AND value > ?3 "
         "ORDER BY value, account_id DESC LIMIT ?4"},
    };
    const size_t before = rows.size();
    {
        auto q = SqliteOf(db).Prepare(ties[source.archived][up]);
        q.Bind(1, statistic).Bind(2, source.version).Bind(3, value).Bind(4, accountId).Bind(5, limit);
        while (q.Step()) rows.push_back({q.Int(0), q.Int(1)});
    }
    const int64_t left = limit - static_cast<int64_t>(rows.size() - before);
    if (left <= 0) return;
    auto q = SqliteOf(db).Prepare(others[source.archived][up]);
    q.Bind(1, statistic).Bind(2, source.version).Bind(3, value).Bind(4, left);
    while (q.Step()) rows.push_back({q.Int(0), q.Int(1)});
}

void AddEntries(Database& db, const std::vector<Ranked>& rows, int64_t firstPosition, LeaderboardPage& page) {
    int64_t position = firstPosition;
    for (const Ranked& row : rows) {
        auto q = SqliteOf(db).Prepare("SELECT player_id, COALESCE(display_name, '') FROM accounts WHERE id = ?");
        q.Bind(1, row.accountId);
        if (q.Step()) page.entries.push_back({q.Text(0), q.Text(1), position, row.value});
        ++position;
    }
}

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
        auto q = SqliteOf(db).Prepare(source.archived
                                ? "SELECT value FROM statistic_archive WHERE name = ? AND version = ? AND account_id = ?"
                                : "SELECT value FROM statistics WHERE name = ? AND ? >= 0 AND account_id = ?");
        q.Bind(1, statistic).Bind(2, source.version).Bind(3, accountId);
        if (q.Step()) own = q.Int(0);
    }
    const int64_t ahead = PlacesAhead(db, statistic, source.version, source.archived, own, accountId);
    const int64_t count = ClampCount(maxCount);
    const int64_t before = std::min(ahead, count > 0 ? (count - 1) / 2 : 0);
    // The page is read from the account's place outwards in the rank index (keyset paging), never
    // skipping the places ahead: up the board for the entries before it, down for the rest.
    std::vector<Ranked> rows;
    rows.reserve(static_cast<size_t>(count));
    ReadFrom(db, source, statistic, own, accountId, Direction::Up, before, rows);
    std::reverse(rows.begin(), rows.end());
    ReadFrom(db, source, statistic, own, accountId, Direction::Down, count - static_cast<int64_t>(rows.size()), rows);
    AddEntries(db, rows, ahead - before, page);
    return page;
}

}  // namespace server
