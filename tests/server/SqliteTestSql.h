// What the tests (and the server bench) do to a SQLite backend file behind the storage
// interface's back: read every row, fake an older server's layout or records, or write values by
// plain SQL, to check that the engine copes with whatever it finds. The statement text lives here,
// beside the engine, and nowhere else in the tests.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {
class Database;
}

namespace sqlite_test {

// Every row of every table of the file, each as its columns joined by "|" (NULL for a null),
// sorted, by table; read on a read-only connection of its own.
std::map<std::string, std::vector<std::string>> AllRows(const std::string& path);

// How many session rows are kept under exactly this text as their ticket hash.
int64_t SessionsStoredAs(const std::string& path, std::string_view text);
// Takes the session table away, so that the next login fails on storage.
void DropSessions(const std::string& path);
// A reply cache as servers kept it before replies were sized, with one reply in it, in a fresh file.
void WriteUnsizedReplyCache(const std::string& path);

// The user-data versions and reply usage in a table each, as servers kept them before one row of
// counters per account (and before migration 5), with the same values (the file must not be open).
void SplitAccountCounters(const std::string& path);
// The kept replies with an index of their ages and the counters without an oldest reply, as
// servers kept them before the prune went by account (and before migration 6).
void IndexReplyAges(const std::string& path);
bool HasIndex(const std::string& path, std::string_view name);

// Statistics and migrations as a server of before them left a file (it must not be open).
void DeleteStatistics(const std::string& path, std::string_view namePattern);   // SQL LIKE pattern
void DeleteStatisticBases(const std::string& path, std::string_view name);
void SetStatisticEverywhere(const std::string& path, std::string_view name, int64_t value);
// All of the migration ledger's records, or the one of a number.
void ForgetMigrations(const std::string& path, std::optional<int> number = std::nullopt);

// On an open SQLite connection (the rank counts' tests write values the way any tool could).
void AddAccountWithId(server::Database& db, int64_t id, std::string_view playerId,
                      std::optional<std::string_view> displayName);
void DeleteStatistic(server::Database& db, int64_t accountId, std::string_view name);
// One more for the account's value unless it is at `below` or above, as an UPDATE in place.
void RaiseStatisticInPlace(server::Database& db, int64_t accountId, std::string_view name, int64_t below);
void RenameStatistic(server::Database& db, std::string_view from, std::string_view to);
// The layout of a server from before the rank counts: their table, triggers and archive index gone.
void DropRankCounts(server::Database& db);

// A table of the test's own recording the order things ran in (the migration runner's tests).
void NoteRan(server::Database& db, int number);
std::vector<int> RanNotes(const std::string& path);

// The bench's yardstick: one-row upserts on the backend's connection settings, one transaction
// each; commits per second.
double RawCommitRate(const std::string& path, int commits);
// What this process's commits to SQLite files wrote to their logs so far: commits, and log pages.
struct LogWrites {
    uint64_t commits = 0;
    uint64_t pages = 0;
};
LogWrites CommittedLogWrites();
// The bench's ranked board in one go: `count` accounts "BENCH%08d" named "Ranked%06d", their
// "PVP" values spread, and one account's value set.
void RankBenchAccounts(server::Database& db, int64_t count, int64_t now);
void RankBenchValues(server::Database& db, int64_t now);
void RankBenchPlayer(server::Database& db, std::string_view playerId, int64_t value, int64_t now);
// Every session valid until far beyond the bench's clock jumps.
void ExtendSessions(server::Database& db);
// How many accounts hold the user-data key, and how many archived values the statistic has.
int64_t AccountsWithUserData(server::Database& db, std::string_view key);
int64_t ArchivedValues(server::Database& db, std::string_view statistic);

}  // namespace sqlite_test
