#include "server/sqlite/SqliteStatisticRanks.h"

#include <limits>
#include <string>

#include "server/sqlite/SqliteDatabase.h"

namespace server {

namespace {

constexpr int kTieShift = 10;     // account ids per level-0 block
constexpr int kLevelShift = 8;    // each level above 0 groups 256 buckets of the one below
constexpr int kLevels = 4;        // 0 to 3

// The version a trigger counts under: the statistic's current one (0 before any reset).
std::string VersionOf(const std::string& row) {
    return "COALESCE((SELECT version FROM statistic_versions WHERE name = " + row + ".name), 0)";
}

// (level, bucket, tie) of `row` ("NEW" or "OLD") at `level`.
std::string Key(const std::string& row, int level) {
    if (level == 0) return "0, " + row + ".value, " + row + ".account_id >> " + std::to_string(kTieShift);
    return std::to_string(level) + ", " + row + ".value >> " + std::to_string(level * kLevelShift) + ", 0";
}

// For a value changed in place (same statistic and account): whether its bucket at `level` moved.
// Most changes stay in their coarser buckets, whose counts are then left as they are.
std::string Moved(int level) {
    const std::string shift = " >> " + std::to_string(level * kLevelShift);
    return "(OLD.value" + shift + ") <> (NEW.value" + shift + ")";
}

std::string Add(const std::string& row, bool changedInPlace = false) {
    // A UNION of SELECTs, not VALUES: SQLite does not name the columns of a VALUES in a trigger.
    std::string keys = "SELECT 0 AS level, " + row + ".value AS bucket, " + row + ".account_id >> " +
                       std::to_string(kTieShift) + " AS tie";
    for (int level = 1; level < kLevels; ++level)
        keys += " UNION ALL SELECT " + Key(row, level) + (changedInPlace ? " WHERE " + Moved(level) : "");
    return "INSERT INTO statistic_ranks (name, version, level, bucket, tie, count) "
           "SELECT " + row + ".name, " + VersionOf(row) + ", level, bucket, tie, 1 FROM (" + keys +
           ") WHERE true ON CONFLICT (name, version, level, bucket, tie) DO UPDATE SET count = count + 1;\n";
}

std::string Remove(const std::string& row, bool changedInPlace = false) {
    std::string sql;
    const std::string where = " WHERE name = " + row + ".name AND version = " + VersionOf(row) +
                              " AND (level, bucket, tie) = (";
    for (int level = 0; level < kLevels; ++level)
        sql += "UPDATE statistic_ranks SET count = count - 1" + where + Key(row, level) + ")" +
               (changedInPlace && level > 0 ? " AND " + Moved(level) : "") + ";\n";
    // Emptied value blocks go; the few coarser buckets stay.
    sql += "DELETE FROM statistic_ranks" + where + Key(row, 0) + ") AND count <= 0;\n";
    return sql;
}

// Every stored value, current and archived, as counted rows of every level.
std::string FillSql() {
    std::string levels;
    for (int level = 0; level < kLevels; ++level) {
        std::string bucket = level == 0 ? "value" : "value >> " + std::to_string(level * kLevelShift);
        std::string tie = level == 0 ? "account_id >> " + std::to_string(kTieShift) : "0";
        levels += std::string(level ? " UNION ALL " : "") + "SELECT name, version, " + std::to_string(level) + " AS level, " +
                  bucket + " AS bucket, " + tie + " AS tie FROM stored";
    }
    return "INSERT INTO statistic_ranks (name, version, level, bucket, tie, count) "
           "WITH stored AS (SELECT s.name, COALESCE(v.version, 0) AS version, s.account_id, s.value FROM statistics s "
           "LEFT JOIN statistic_versions v ON v.name = s.name "
           "UNION ALL SELECT name, version, account_id, value FROM statistic_archive) "
           "SELECT name, version, level, bucket, tie, COUNT(*) FROM (" + levels + ") "
           "GROUP BY name, version, level, bucket, tie;\n";
}

}  // namespace

void CreateStatisticRanks(SqliteDatabase& db) {
    Transaction tx(db);
    // The update triggers of today, in place of the one of the first counts (right, but it moved
    // every level's count on every change).
    db.ExecuteScript(("DROP TRIGGER IF EXISTS statistic_ranks_update;\n"
                      "CREATE TRIGGER IF NOT EXISTS statistic_ranks_value AFTER UPDATE OF value ON statistics "
                      "WHEN OLD.value IS NOT NEW.value AND OLD.name IS NEW.name AND OLD.account_id IS NEW.account_id "
                      "BEGIN\n" + Remove("OLD", true) + Add("NEW", true) + "END;\n"
                      "CREATE TRIGGER IF NOT EXISTS statistic_ranks_moved AFTER UPDATE OF name, account_id ON statistics "
                      "WHEN OLD.name IS NOT NEW.name OR OLD.account_id IS NOT NEW.account_id BEGIN\n" +
                      Remove("OLD") + Add("NEW") + "END;\n")
                         .c_str());
    {
        auto q = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'statistic_ranks'");
        if (q.Step()) {
            tx.Commit();
            return;
        }
    }
    std::string sql =
        "CREATE TABLE statistic_ranks (\n"
        "  name TEXT NOT NULL,\n"
        "  version INTEGER NOT NULL,\n"
        "  level INTEGER NOT NULL,\n"
        "  bucket INTEGER NOT NULL,\n"
        "  tie INTEGER NOT NULL,\n"
        "  count INTEGER NOT NULL,\n"
        "  PRIMARY KEY (name, version, level, bucket, tie)\n"
        ") WITHOUT ROWID;\n";
    sql += "CREATE TRIGGER statistic_ranks_insert AFTER INSERT ON statistics BEGIN\n" + Add("NEW") + "END;\n";
    // A season rollover deletes the ended version's values after recording the new version, which
    // has no counts yet: one look for the value's coarsest bucket skips the rest of the trigger.
    sql += "CREATE TRIGGER statistic_ranks_delete AFTER DELETE ON statistics WHEN EXISTS (SELECT 1 FROM "
           "statistic_ranks WHERE name = OLD.name AND version = " + VersionOf("OLD") + " AND (level, bucket, tie) = (" +
           Key("OLD", kLevels - 1) + ")) BEGIN\n" + Remove("OLD") + "END;\n";
    sql += FillSql();
    db.ExecuteScript(sql.c_str());
    tx.Commit();
}

int64_t SqlitePlacesAhead(SqliteDatabase& db, std::string_view statistic, int64_t version, bool archived,
                          int64_t value, int64_t accountId) {
    // Higher values: the higher ones in the value's own level-0 group of 256, then the higher
    // groups in its level-1 group, and so on up to every higher level-3 bucket.
    auto counted = db.Prepare(
        "SELECT "
        "(SELECT COALESCE(SUM(count), 0) FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = 0 "
        "AND bucket = ?3 AND tie < ?4) + "
        "(SELECT COALESCE(SUM(count), 0) FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = 0 "
        "AND bucket > ?3 AND bucket <= ?5) + "
        "(SELECT COALESCE(SUM(count), 0) FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = 1 "
        "AND bucket > ?6 AND bucket <= ?7) + "
        "(SELECT COALESCE(SUM(count), 0) FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = 2 "
        "AND bucket > ?8 AND bucket <= ?9) + "
        "(SELECT COALESCE(SUM(count), 0) FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = 3 "
        "AND bucket > ?10)");
    // The last bucket of level `level` that shares the value's bucket one level up. Shifts of a
    // negative value round down, which keeps the buckets in value order.
    auto lastSibling = [value](int level) {
        return ((value >> ((level + 1) * kLevelShift)) << kLevelShift) | ((int64_t{1} << kLevelShift) - 1);
    };
    counted.Bind(1, statistic).Bind(2, version).Bind(3, value).Bind(4, accountId >> kTieShift);
    counted.Bind(5, lastSibling(0)).Bind(6, value >> kLevelShift).Bind(7, lastSibling(1));
    counted.Bind(8, value >> (2 * kLevelShift)).Bind(9, lastSibling(2)).Bind(10, value >> (3 * kLevelShift));
    int64_t ahead = counted.Step() ? counted.Int(0) : 0;

    // Ties in the account's own block of ids, counted in the rank index (at most 1,024 rows).
    auto ties = db.Prepare(archived ? "SELECT COUNT(*) FROM statistic_archive WHERE name = ?1 AND version = ?2 "
                                      "AND value = ?3 AND account_id >= ?4 AND account_id < ?5"
                                    : "SELECT COUNT(*) FROM statistics WHERE name = ?1 AND ?2 >= 0 "
                                      "AND value = ?3 AND account_id >= ?4 AND account_id < ?5");
    ties.Bind(1, statistic).Bind(2, version).Bind(3, value);
    ties.Bind(4, (accountId >> kTieShift) << kTieShift).Bind(5, accountId);
    if (ties.Step()) ahead += ties.Int(0);
    return ahead;
}

std::optional<RankedValue> SqliteEntryAt(SqliteDatabase& db, std::string_view statistic, int64_t version,
                                         bool archived, int64_t place) {
    if (place < 0) return std::nullopt;
    int64_t left = place;   // entries still to pass within the bucket chosen so far
    // Level 3 spans every value; each level below is searched within the bucket chosen above it.
    int64_t low = std::numeric_limits<int64_t>::min() >> ((kLevels - 1) * kLevelShift);
    int64_t high = std::numeric_limits<int64_t>::max() >> ((kLevels - 1) * kLevelShift);
    for (int level = kLevels - 1; level > 0; --level) {
        auto q = db.Prepare(
            "SELECT bucket, count FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = ?3 "
            "AND bucket >= ?4 AND bucket <= ?5 ORDER BY bucket DESC");
        q.Bind(1, statistic).Bind(2, version).Bind(3, int64_t{level}).Bind(4, low).Bind(5, high);
        std::optional<int64_t> chosen;
        while (!chosen && q.Step()) {
            if (left < q.Int(1)) chosen = q.Int(0);
            else left -= q.Int(1);
        }
        if (!chosen) return std::nullopt;
        low = *chosen * (int64_t{1} << kLevelShift);
        high = low | ((int64_t{1} << kLevelShift) - 1);
    }
    // Level 0: values highest first, each value's blocks of account ids lowest first.
    std::optional<std::pair<int64_t, int64_t>> block;   // (value, tie)
    {
        auto q = db.Prepare(
            "SELECT bucket, tie, count FROM statistic_ranks WHERE name = ?1 AND version = ?2 AND level = 0 "
            "AND bucket >= ?3 AND bucket <= ?4 ORDER BY bucket DESC, tie");
        q.Bind(1, statistic).Bind(2, version).Bind(3, low).Bind(4, high);
        while (!block && q.Step()) {
            if (left < q.Int(2)) block = std::pair{q.Int(0), q.Int(1)};
            else left -= q.Int(2);
        }
    }
    if (!block) return std::nullopt;
    // Within the block: at most 1,024 entries of the rank index.
    auto q = db.Prepare(archived ? "SELECT account_id FROM statistic_archive WHERE name = ?1 AND version = ?2 "
                                   "AND value = ?3 AND account_id >= ?4 AND account_id < ?5 "
                                   "ORDER BY account_id LIMIT 1 OFFSET ?6"
                                 : "SELECT account_id FROM statistics WHERE name = ?1 AND ?2 >= 0 "
                                   "AND value = ?3 AND account_id >= ?4 AND account_id < ?5 "
                                   "ORDER BY account_id LIMIT 1 OFFSET ?6");
    const int64_t firstId = block->second * (int64_t{1} << kTieShift);
    q.Bind(1, statistic).Bind(2, version).Bind(3, block->first).Bind(4, firstId);
    q.Bind(5, firstId + (int64_t{1} << kTieShift)).Bind(6, left);
    if (!q.Step()) return std::nullopt;
    return RankedValue{q.Int(0), block->first};
}

}  // namespace server
