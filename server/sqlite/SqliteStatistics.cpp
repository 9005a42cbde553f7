// The SQLite engine's statistic versions, bases and archive, and the boards read from the rank
// index and the rank counts (SqliteStatisticRanks.h).
#include "server/StatisticStorage.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStatisticRanks.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

namespace {

// Live values for the current version, archived ones for a past version. The live queries carry a
// dummy "? >= 0" where the archive ones test the version, so both bind alike.
class SqliteStatistics final : public StatisticStorage {
public:
    // The reference goes to the base class and is kept here as well, so the database has to
    // outlive this store.
    explicit SqliteStatistics(SqliteDatabase& db) : StatisticStorage(db), mDb(db) {}

    // An empty result means the statistic has no version row, which the rank triggers count as
    // version 0. A row whose next_reset is NULL still comes back, with only nextReset empty.
    std::optional<StoredStatisticVersion> ReadVersion(std::string_view statistic) override {
        auto q = mDb.Prepare("SELECT version, next_reset FROM statistic_versions WHERE name = ?");
        q.Bind(1, statistic);
        if (!q.Step()) return std::nullopt;
        StoredStatisticVersion stored{q.Int(0), std::nullopt};
        if (!q.IsNull(1)) stored.nextReset = q.Int(1);
        return stored;
    }

    // Statistics without a version row are absent from the map, matching the empty result of
    // ReadVersion. The std::less<> comparator lets callers look names up by string_view.
    std::map<std::string, StoredStatisticVersion, std::less<>> ReadVersions() override {
        std::map<std::string, StoredStatisticVersion, std::less<>> all;
        auto q = mDb.Prepare("SELECT name, version, next_reset FROM statistic_versions");
        while (q.Step()) {
            StoredStatisticVersion stored{q.Int(1), std::nullopt};
            if (!q.IsNull(2)) stored.nextReset = q.Int(2);
            all.emplace(q.Text(0), stored);
        }
        return all;
    }

    // The rank triggers read this row whenever a value is written, so at a rollover the new
    // version must be recorded before ClearValues. Clearing first would take the values out of the
    // ended version's counts, and EntryAt and PlacesAhead on its archived board would miss them.
    void WriteVersion(std::string_view statistic, const StoredStatisticVersion& version) override {
        mDb.Prepare(
               "INSERT INTO statistic_versions (name, version, next_reset) VALUES (?, ?, ?) "
               "ON CONFLICT (name) DO UPDATE SET version = excluded.version, next_reset = excluded.next_reset")
            .Bind(1, statistic)
            .Bind(2, version.version)
            .Bind(3, version.nextReset)
            .Run();
    }

    // Copies the live rows and leaves them in place, so it has to run before ClearValues. The
    // triggers watch only the live table, so the copy adds no counts: endedVersion must be the
    // version the values were counted under, or the archived board finds no counts for them.
    void ArchiveValues(std::string_view statistic, int64_t endedVersion) override {
        mDb.Prepare(
               "INSERT INTO statistic_archive (name, version, account_id, value) "
               "SELECT name, ?, account_id, value FROM statistics WHERE name = ?")
            .Bind(1, endedVersion)
            .Bind(2, statistic)
            .Run();
    }

    // Each deleted row fires the delete trigger, which looks for counts under the version now
    // recorded. If values were counted under version 2 and version 3 has just been written, it
    // finds none, and the counts of version 2 stay for the archive.
    void ClearValues(std::string_view statistic) override {
        mDb.Prepare("DELETE FROM statistics WHERE name = ?").Bind(1, statistic).Run();
    }

    // Belongs after both WriteVersion and ClearValues: the insert trigger counts each base under
    // the version recorded at that moment, and the plain INSERT does not replace a live value.
    // Accounts without a base get no row.
    void RestoreBases(std::string_view statistic, int64_t now) override {
        mDb.Prepare(
               "INSERT INTO statistics (account_id, name, value, updated_at) "
               "SELECT account_id, name, value, ? FROM statistic_bases WHERE name = ?")
            .Bind(1, now)
            .Bind(2, statistic)
            .Run();
    }

    // Touches neither the live value nor its counts; the base reaches the board only through
    // RestoreBases.
    void SetBase(int64_t accountId, std::string_view statistic, int64_t value) override {
        mDb.Prepare(
               "INSERT INTO statistic_bases (account_id, name, value) VALUES (?, ?, ?) "
               "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value")
            .Bind(1, accountId)
            .Bind(2, statistic)
            .Bind(3, value)
            .Run();
    }

    // Ties go to the lower account id, as on the boards. Zero and negative values are left out, so
    // the list can be shorter than the limit even when the archive holds more rows.
    std::vector<int64_t> ArchivedLeaders(std::string_view statistic, int64_t version, int64_t limit) override {
        std::vector<int64_t> ranked;
        auto q = mDb.Prepare(
            "SELECT account_id FROM statistic_archive WHERE name = ? AND version = ? AND value > 0 "
            "ORDER BY value DESC, account_id LIMIT ?");
        q.Bind(1, statistic).Bind(2, version).Bind(3, limit);
        while (q.Step()) ranked.push_back(q.Int(0));
        return ranked;
    }

    // The reverse of PlacesAhead. With 50 held by accounts 7 and 9 and 40 by account 3, place 1 is
    // account 9, and PlacesAhead(50, 9) is 1.
    std::optional<RankedValue> EntryAt(const StatisticBoard& board, int64_t place) override {
        return SqliteEntryAt(mDb, board.statistic, board.version, board.archived, place);
    }

    // Empty means the account has no row on this board, which differs from a stored value of 0.
    std::optional<int64_t> ValueOf(const StatisticBoard& board, int64_t accountId) override {
        auto q = mDb.Prepare(board.archived
                                 ? "SELECT value FROM statistic_archive WHERE name = ? AND version = ? AND account_id = ?"
                                 : "SELECT value FROM statistics WHERE name = ? AND ? >= 0 AND account_id = ?");
        q.Bind(1, board.statistic).Bind(2, board.version).Bind(3, accountId);
        if (!q.Step()) return std::nullopt;
        return q.Int(0);
    }

    // The value need not be the stored one. If the account's own row holds a higher value than the
    // one asked about, that row is counted as ahead too.
    int64_t PlacesAhead(const StatisticBoard& board, int64_t value, int64_t accountId) override {
        return SqlitePlacesAhead(mDb, board.statistic, board.version, board.archived, value, accountId);
    }

    // Each side is two index ranges, the ties on the value and then the other values, so that no
    // query walks more than the rows it returns.
    std::vector<RankedValue> Neighbours(const StatisticBoard& board, int64_t value, int64_t accountId,
                                        Direction direction, int64_t limit) override {
        std::vector<RankedValue> rows;
        // SQLite takes a negative LIMIT as no limit, so such a call would otherwise return the
        // whole side of the board.
        if (limit <= 0) return rows;
        const bool up = direction == Direction::Up;
        // Indexed by [archived][up]. Down uses >=, so an account stored at this value comes back
        // as its own first row; up uses < and leaves it out. With 50 held by 7, 9 and 12, asking
        // from 9 gives 9, 12 downwards and 7 upwards.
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
        // Strict comparisons keep the ties from coming back twice. Rows run outwards from the
        // asked place, so upwards they are in reverse board order: if 60 is held by 3 and 5, going
        // up from (50, 9) gives the tied 7, then 5, then 3.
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
        {
            auto q = mDb.Prepare(ties[board.archived][up]);
            q.Bind(1, board.statistic).Bind(2, board.version).Bind(3, value).Bind(4, accountId).Bind(5, limit);
            while (q.Step()) rows.push_back({q.Int(0), q.Int(1)});
        }
        // A limit of 5 with 2 ties found leaves 3 for the other values; ties that fill the limit
        // save the second query.
        const int64_t left = limit - static_cast<int64_t>(rows.size());
        if (left <= 0) return rows;
        auto q = mDb.Prepare(others[board.archived][up]);
        q.Bind(1, board.statistic).Bind(2, board.version).Bind(3, value).Bind(4, left);
        while (q.Step()) rows.push_back({q.Int(0), q.Int(1)});
        return rows;
    }

private:
    SqliteDatabase& mDb;
};

}  // namespace

std::unique_ptr<StatisticStorage> MakeSqliteStatistics(SqliteDatabase& db) {
    return std::make_unique<SqliteStatistics>(db);
}

}  // namespace server
