// The PostgreSQL engine's statistic versions, bases, archives and boards.
//
// A place on a board is counted with the board's index (name, value DESC, account_id): an index
// scan of the entries ahead, where SQLite keeps counts per value range. Counts kept in rows would
// make every score change of every player write the same few rows, and serializable
// transactions touching one row conflict: on PostgreSQL that costs more than the scan.
#include "server/StatisticStorage.h"
#include "server/postgres/PgConnection.h"
#include "server/postgres/PgStores.h"

namespace server {

namespace {

// Keeps statistic versions, live values, bases and archives, and answers board queries, by running
// SQL on one borrowed connection. No method begins or commits a transaction, so a series of calls
// is one unit only inside a transaction the caller holds on that connection. A reset depends on
// order: ArchiveValues copies the live rows, ClearValues deletes them, RestoreBases then puts the
// starting values back. The board methods share one ordering, higher value first and lower account
// id on ties, and it must stay the same in all of them or places and entries stop matching.
class PgStatistics final : public StatisticStorage {
public:
    PgStatistics(const Database& db, PgConnection& conn) : StatisticStorage(db), mConn(conn) {}

    std::optional<StoredStatisticVersion> ReadVersion(std::string_view statistic) override {
        auto rows = mConn.Read("statistic_versions", "SELECT version, next_reset FROM statistic_versions WHERE name = $1",
                               statistic);
        if (rows.Empty()) return std::nullopt;
        // nextReset starts empty and is filled only from a non-NULL column, so a statistic without
        // a planned reset stays distinct from one whose reset time is 0.
        StoredStatisticVersion version{rows.Int(0, 0), std::nullopt};
        if (!rows.IsNull(0, 1)) version.nextReset = rows.Int(0, 1);
        return version;
    }

    std::map<std::string, StoredStatisticVersion, std::less<>> ReadVersions() override {
        std::map<std::string, StoredStatisticVersion, std::less<>> all;
        auto rows = mConn.Run("SELECT name, version, next_reset FROM statistic_versions");
        for (int r = 0; r < rows.Rows(); ++r) {
            StoredStatisticVersion stored{rows.Int(r, 1), std::nullopt};
            if (!rows.IsNull(r, 2)) stored.nextReset = rows.Int(r, 2);
            all.emplace(rows.Text(r, 0), stored);
        }
        return all;
    }

    // An existing row has both its columns replaced, so the caller passes the complete record:
    // changing only the version still means handing over the next reset that should remain.
    void WriteVersion(std::string_view statistic, const StoredStatisticVersion& version) override {
        mConn.Send(
            "INSERT INTO statistic_versions (name, version, next_reset) VALUES ($1, $2, $3) "
            "ON CONFLICT (name) DO UPDATE SET version = excluded.version, next_reset = excluded.next_reset",
            statistic, version.version, version.nextReset);
    }

    // Copies the live rows inside the database, labelled with the version that ended. It must run
    // before ClearValues, which leaves nothing to copy. Archiving the same version again
    // overwrites the values of accounts that are still live and leaves the other archived rows as
    // they were.
    void ArchiveValues(std::string_view statistic, int64_t endedVersion) override {
        mConn.Send(
            "INSERT INTO statistic_archive (name, version, account_id, value) "
            "SELECT name, $2, account_id, value FROM statistics WHERE name = $1 "
            "ON CONFLICT (name, version, account_id) DO UPDATE SET value = excluded.value",
            statistic, endedVersion);
    }

    void ClearValues(std::string_view statistic) override {
        mConn.Send("DELETE FROM statistics WHERE name = $1", statistic);
    }

    // Only accounts with a base get a row back; after ClearValues the others have no entry at all,
    // rather than a zero. Called before ClearValues, the restored rows would be deleted along with
    // the rest.
    void RestoreBases(std::string_view statistic, int64_t now) override {
        mConn.Send(
            "INSERT INTO statistics (account_id, name, value, updated_at) "
            "SELECT account_id, name, value, $2 FROM statistic_bases WHERE name = $1 "
            "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
            statistic, now);
    }

    // Changes the base alone. The live value keeps its number until RestoreBases copies the base
    // over it.
    void SetBase(int64_t accountId, std::string_view statistic, int64_t value) override {
        mConn.Send(
            "INSERT INTO statistic_bases (account_id, name, value) VALUES ($1, $2, $3) "
            "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value",
            accountId, statistic, value);
    }

    // Best first, with ties going to the lower account id. Values of zero or less do not count as
    // leading, so the list can be shorter than the limit: archived values 30, 0 and -5 with a
    // limit of 3 give one account.
    std::vector<int64_t> ArchivedLeaders(std::string_view statistic, int64_t version, int64_t limit) override {
        auto rows = mConn.Run(
            "SELECT account_id FROM statistic_archive WHERE name = $1 AND version = $2 AND value > 0 "
            "ORDER BY value DESC, account_id LIMIT $3",
            statistic, version, limit);
        std::vector<int64_t> leaders;
        for (int r = 0; r < rows.Rows(); ++r) leaders.push_back(rows.Int(r, 0));
        return leaders;
    }

    // One narrow row at the place, skipped to in the board's index, the way PlacesAhead counts.
    std::optional<RankedValue> EntryAt(const StatisticBoard& board, int64_t place) override {
        // PostgreSQL raises an error for a negative OFFSET, and an error inside a transaction
        // makes the whole transaction unusable, so such a place is answered here as having no
        // entry.
        if (place < 0) return std::nullopt;
        // Places count from 0, so place 0 skips nothing and returns the leader. The live table
        // holds one version only, so its query leaves out board.version and its later parameters
        // move down by one number; both branches must be edited together.
        auto rows = board.archived
                        ? mConn.Run("SELECT account_id, value FROM statistic_archive WHERE name = $1 AND version = $2 "
                                    "ORDER BY value DESC, account_id OFFSET $3 LIMIT 1",
                                    board.statistic, board.version, place)
                        : mConn.Run("SELECT account_id, value FROM statistics WHERE name = $1 "
                                    "ORDER BY value DESC, account_id OFFSET $2 LIMIT 1",
                                    board.statistic, place);
        if (rows.Empty()) return std::nullopt;
        return RankedValue{rows.Int(0, 0), rows.Int(0, 1)};
    }

    // An empty result means the account has no entry on this board, which differs from an entry
    // whose value is 0.
    std::optional<int64_t> ValueOf(const StatisticBoard& board, int64_t accountId) override {
        auto rows = board.archived
                        ? mConn.Run("SELECT value FROM statistic_archive WHERE name = $1 AND version = $2 AND "
                                    "account_id = $3",
                                    board.statistic, board.version, accountId)
                        : mConn.Run("SELECT value FROM statistics WHERE name = $1 AND account_id = $2", board.statistic,
                                    accountId);
        if (rows.Empty()) return std::nullopt;
        return rows.Int(0, 0);
    }

    // Counts the entries that sort before the pair (value, accountId), which is that pair's place
    // from 0. With entries 50 by account 3, 40 by account 2 and 40 by account 7, the pair (40, 7)
    // has two ahead, and EntryAt with place 2 returns account 7. The pair need not be stored, so a
    // value can be placed without being written.
    int64_t PlacesAhead(const StatisticBoard& board, int64_t value, int64_t accountId) override {
        auto rows = board.archived
                        ? mConn.Run("SELECT COUNT(*) FROM statistic_archive WHERE name = $1 AND version = $2 AND "
                                    "(value > $3 OR (value = $3 AND account_id < $4))",
                                    board.statistic, board.version, value, accountId)
                        : mConn.Run("SELECT COUNT(*) FROM statistics WHERE name = $1 AND "
                                    "(value > $2 OR (value = $2 AND account_id < $3))",
                                    board.statistic, value, accountId);
        // COUNT without GROUP BY gives one row even when nothing matches, so there is no empty
        // case to handle.
        return rows.Int(0, 0);
    }

    // Walks away from the pair (value, accountId), nearest entry first. Up leaves the pair itself
    // out and reverses both sort keys, so the result runs opposite to board order; Down starts
    // with the pair's own entry if it exists. With 50 by account 3, 40 by account 2 and 40 by
    // account 7, going up from (40, 7) yields account 2 then 3, and going down yields account 7.
    // Joining both directions therefore repeats no entry.
    std::vector<RankedValue> Neighbours(const StatisticBoard& board, int64_t value, int64_t accountId,
                                        Direction direction, int64_t limit) override {
        const bool up = direction == Direction::Up;
        auto rows =
            board.archived
                ? (up ? mConn.Run("SELECT account_id, value FROM statistic_archive WHERE name = $1 AND version = $2 "
                                  "AND (value > $3 OR (value = $3 AND account_id < $4)) "
                                  "ORDER BY value ASC, account_id DESC LIMIT $5",
                                  board.statistic, board.version, value, accountId, limit)
                      : mConn.Run("SELECT account_id, value FROM statistic_archive WHERE name = $1 AND version = $2 "
                                  "AND (value < $3 OR (value = $3 AND account_id >= $4)) "
                                  "ORDER BY value DESC, account_id ASC LIMIT $5",
                                  board.statistic, board.version, value, accountId, limit))
                : (up ? mConn.Run("SELECT account_id, value FROM statistics WHERE name = $1 "
                                  "AND (value > $2 OR (value = $2 AND account_id < $3)) "
                                  "ORDER BY value ASC, account_id DESC LIMIT $4",
                                  board.statistic, value, accountId, limit)
                      : mConn.Run("SELECT account_id, value FROM statistics WHERE name = $1 "
                                  "AND (value < $2 OR (value = $2 AND account_id >= $3)) "
                                  "ORDER BY value DESC, account_id ASC LIMIT $4",
                                  board.statistic, value, accountId, limit));
        std::vector<RankedValue> found;
        for (int r = 0; r < rows.Rows(); ++r) found.push_back({rows.Int(r, 0), rows.Int(r, 1)});
        return found;
    }

private:
    PgConnection& mConn;
};

}  // namespace

std::unique_ptr<StatisticStorage> MakePgStatistics(const Database& db, PgConnection& conn) {
    return std::make_unique<PgStatistics>(db, conn);
}

}  // namespace server
