/*
 * Keeps each statistic's version and next reset moment current without a timer:
 * CurrentStatisticVersion compares the stored moment with `now` and, when it has passed, runs the
 * whole rollover in the caller's transaction. StatisticVersionDue goes through the same cases
 * without writing, so the two must change together. Both read through StatisticStorage::Version,
 * which reads the version records once per transaction, and PutVersion keeps that copy in step
 * with its writes.
 */
#include "server/Statistics.h"

#include <ctime>

#include "server/Database.h"
#include "server/StatisticStorage.h"
#include "server/SeasonRewards.h"

namespace server {

std::optional<int64_t> NextResetAfter(StatisticReset reset, int64_t now) {
    constexpr int64_t day = 86400;
    switch (reset) {
        case StatisticReset::Never: return std::nullopt;
        // Rounds down and adds one whole step, so the result is later than `now` even on the
        // boundary: 3600 gives 7200.
        case StatisticReset::Hour: return (now / 3600 + 1) * 3600;
        case StatisticReset::Day: return (now / day + 1) * day;
        case StatisticReset::Week: {
            int64_t days = now / day;
            // Monday counts as 0. Day 0 gives 3, so the reset falls on day 0 - 3 + 7 = 4, Monday 5
            // January 1970; on a Monday it lies a full seven days ahead.
            int64_t sinceMonday = (days + 3) % 7;   // 1970-01-01 was a Thursday
            return (days - sinceMonday + 7) * day;
        }
        case StatisticReset::Month: {
            std::time_t t = static_cast<std::time_t>(now);
            std::tm tm{};
            gmtime_r(&t, &tm);
            std::tm first{};
            // tm_mon runs from 0 to 11, so December wraps to month 0 of the next year.
            first.tm_year = tm.tm_mon == 11 ? tm.tm_year + 1 : tm.tm_year;
            first.tm_mon = (tm.tm_mon + 1) % 12;
            first.tm_mday = 1;
            return static_cast<int64_t>(timegm(&first));
        }
    }
    return std::nullopt;
}

StatisticVersion CurrentStatisticVersion(Database& db, const TitleConfig& config, std::string_view name, int64_t now) {
    StatisticStorage& rows = db.StatisticRows();
    StatisticReset reset = config.ResetOf(name);
    StatisticVersion current;
    const std::optional<StoredStatisticVersion> stored = rows.Version(name);
    if (!stored) {
        current.nextReset = NextResetAfter(reset, now);
        if (!current.nextReset) return current;
        // A first record only starts the schedule: nothing is archived or cleared.
        rows.PutVersion(name, {0, current.nextReset});
        return current;
    }
    current.version = stored->version;
    current.nextReset = stored->nextReset;
    // One rollover runs however many resets were missed, as the next moment is computed from
    // `now`. With a daily reset stored for day 10 and a call during day 13, version 4 becomes 5
    // and the next reset is day 14.
    if (current.nextReset && now >= *current.nextReset) {
        rows.ArchiveValues(name, current.version);
        GrantSeasonRewards(db, name, current.version, now);
        // The new version is recorded before the values go: an engine's rank counts follow the
        // recorded version, so the ended one's stay whole for its archived board.
        current.version += 1;
        current.nextReset = NextResetAfter(reset, now);
        rows.PutVersion(name, {current.version, current.nextReset});
        rows.ClearValues(name);
        // Must follow the clear, which would drop the base values too.
        rows.RestoreBases(name, now);
        return current;
    } else if (current.nextReset.has_value() == (reset == StatisticReset::Never)) {
        // the schedule was changed in the configuration
        current.nextReset = NextResetAfter(reset, now);
    } else {
        return current;
    }
    // Reached only when the schedule switched to or from Never; version and values stay. A change
    // from Week to Day is picked up once the stored moment has passed.
    rows.PutVersion(name, {current.version, current.nextReset});
    return current;
}

bool StatisticVersionDue(Database& db, const TitleConfig& config, std::string_view name, int64_t now) {
    const StatisticReset reset = config.ResetOf(name);
    const std::optional<StoredStatisticVersion> stored = db.StatisticRows().Version(name);
    if (!stored) return NextResetAfter(reset, now).has_value();
    if (!stored->nextReset) return reset != StatisticReset::Never;
    return reset == StatisticReset::Never || now >= *stored->nextReset;
}

std::optional<StoredStatisticVersion> StatisticStorage::Version(std::string_view statistic) {
    // Outside a transaction each statement sees other connections' commits: nothing is kept.
    if (!mConnection.InTransaction()) return ReadVersion(statistic);
    if (mKeptFor != mConnection.TransactionSerial()) {
        mKept = ReadVersions();
        mKeptFor = mConnection.TransactionSerial();
    }
    if (auto it = mKept.find(statistic); it != mKept.end()) return it->second;
    return std::nullopt;
}

void StatisticStorage::PutVersion(std::string_view statistic, const StoredStatisticVersion& version) {
    WriteVersion(statistic, version);
    // A map kept from an earlier transaction is left alone; the next Version call reads all
    // records anew, this one included.
    if (mConnection.InTransaction() && mKeptFor == mConnection.TransactionSerial())
        mKept.insert_or_assign(std::string(statistic), version);
}

bool IsKnownStatistic(const TitleConfig& config, std::string_view name) {
    // What the backend writes and the game's boards read; the stage and reverse boards by level.
    static constexpr std::string_view kGameStatistics[] = {
        "PlayerLevel", "PlayerExp", "ShamanPass", "InfiniteWaveRewardPay", "TrialTripleSpeed", "InfiniteWave",
        "TodayInfiniteWaveClearCount", "GrowQuestDay", "DailyReward", "SpecialDailyReward", "PVP", "PVPDeck",
        "MaxStage", "MaxStage_Normal", "MaxStage_Hard", "MaxReverse", "MaxReverse_Normal", "MaxReverse_Hard",
    };
    // Checked first, so the length limit also holds for configured names.
    if (name.empty() || name.size() > kMaxStatisticNameLength) return false;
    for (std::string_view known : kGameStatistics)
        if (known == name) return true;
    return config.statisticResets.find(std::string(name)) != config.statisticResets.end();
}

void SetStatisticBase(Database& db, int64_t accountId, std::string_view name, int64_t value) {
    db.StatisticRows().SetBase(accountId, name, value);
}

}  // namespace server
