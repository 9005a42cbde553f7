// Where statistic versions (seasons), their base values and archives are stored, and how the
// leaderboards read them: the interface each storage engine implements (Database::StatisticRows).
// The players' own values are written through PlayerRecords; an engine keeps whatever it needs
// to rank them (counts, indexes) in step with those writes in the same transaction. Every method
// runs inside the caller's open transaction (reads in either kind, writes in a write one); none
// commits.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Leaderboards.h"

namespace server {

class Database;

struct StoredStatisticVersion {
    int64_t version = 0;
    std::optional<int64_t> nextReset;   // unix seconds; none for a statistic that never resets
};

// One board: a statistic's current values (archived false) or the archive of a past version.
struct StatisticBoard {
    std::string_view statistic;
    int64_t version = 0;
    bool archived = false;
};

struct RankedValue {
    int64_t accountId = 0;
    int64_t value = 0;
};

class StatisticStorage {
public:
    virtual ~StatisticStorage() = default;

    // None for a statistic without a record. All are read from storage at once, once per
    // transaction: a call asks for the same few versions at every statistic it reads or writes.
    std::optional<StoredStatisticVersion> Version(std::string_view statistic);
    // Records a statistic's version (a first record, or a new version or schedule).
    void PutVersion(std::string_view statistic, const StoredStatisticVersion& version);

    // A season rollover, step by step: the current values copied into the archive under the
    // ended version, then every current value dropped, then each account's base value written as
    // its current value (updated at `now`). The new version is recorded (PutVersion) before the
    // values are dropped.
    virtual void ArchiveValues(std::string_view statistic, int64_t endedVersion) = 0;
    virtual void ClearValues(std::string_view statistic) = 0;
    virtual void RestoreBases(std::string_view statistic, int64_t now) = 0;
    // The value an account's statistic starts every new version from.
    virtual void SetBase(int64_t accountId, std::string_view statistic, int64_t value) = 0;

    // Board order throughout: highest value first, ties by the lower account id.
    // The archived entries of a version with a value above 0, the first `limit` of them.
    virtual std::vector<int64_t> ArchivedLeaders(std::string_view statistic, int64_t version, int64_t limit) = 0;
    // The entry at `place` (0-based), none past the board's end. Like PlacesAhead, it must not
    // walk the entries ahead one by one: a page from a place is read onwards from it (Neighbours).
    virtual std::optional<RankedValue> EntryAt(const StatisticBoard& board, int64_t place) = 0;
    virtual std::optional<int64_t> ValueOf(const StatisticBoard& board, int64_t accountId) = 0;
    // How many entries rank ahead of (value, accountId): a higher value, or the same value and a
    // lower account id. Must not walk the entries ahead one by one (boards of 100,000 accounts).
    virtual int64_t PlacesAhead(const StatisticBoard& board, int64_t value, int64_t accountId) = 0;
    // From a place on the board, nearest first, at most `limit`: up, the entries ranked ahead of
    // (value, accountId); down, that entry itself (when stored) and those behind it.
    enum class Direction { Up, Down };
    virtual std::vector<RankedValue> Neighbours(const StatisticBoard& board, int64_t value, int64_t accountId,
                                                Direction direction, int64_t limit) = 0;

protected:
    // `connection`: the database whose transactions the versions are kept for.
    explicit StatisticStorage(const Database& connection) : mConnection(connection) {}
    virtual std::optional<StoredStatisticVersion> ReadVersion(std::string_view statistic) = 0;
    // Every recorded version (a handful of rows), in one read.
    virtual std::map<std::string, StoredStatisticVersion, std::less<>> ReadVersions() = 0;
    virtual void WriteVersion(std::string_view statistic, const StoredStatisticVersion& version) = 0;

private:
    const Database& mConnection;
    uint64_t mKeptFor = 0;   // the transaction serial the kept versions were read in
    std::map<std::string, StoredStatisticVersion, std::less<>> mKept;
};

}  // namespace server
