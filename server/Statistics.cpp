#include "server/Statistics.h"

#include <ctime>

#include "server/sqlite/SqliteDatabase.h"
#include "server/SeasonRewards.h"

namespace server {

std::optional<int64_t> NextResetAfter(StatisticReset reset, int64_t now) {
    constexpr int64_t day = 86400;
    switch (reset) {
        case StatisticReset::Never: return std::nullopt;
        case StatisticReset::Hour: return (now / 3600 + 1) * 3600;
        case StatisticReset::Day: return (now / day + 1) * day;
        case StatisticReset::Week: {
            int64_t days = now / day;
            int64_t sinceMonday = (days + 3) % 7;   // 1970-01-01 was a Thursday
            return (days - sinceMonday + 7) * day;
        }
        case StatisticReset::Month: {
            std::time_t t = static_cast<std::time_t>(now);
            std::tm tm{};
            gmtime_r(&t, &tm);
            std::tm first{};
            first.tm_year = tm.tm_mon == 11 ? tm.tm_year + 1 : tm.tm_year;
            first.tm_mon = (tm.tm_mon + 1) % 12;
            first.tm_mday = 1;
            return static_cast<int64_t>(timegm(&first));
        }
    }
    return std::nullopt;
}

StatisticVersion CurrentStatisticVersion(Database& db, const TitleConfig& config, std::string_view name, int64_t now) {
    StatisticReset reset = config.ResetOf(name);
    StatisticVersion current;
    bool known = false;
    {
        auto q = SqliteOf(db).Prepare("SELECT version, next_reset FROM statistic_versions WHERE name = ?");
        q.Bind(1, name);
        if (q.Step()) {
            known = true;
            current.version = q.Int(0);
            if (!q.IsNull(1)) current.nextReset = q.Int(1);
        }
    }
    if (!known) {
        current.nextReset = NextResetAfter(reset, now);
        if (!current.nextReset) return current;
        SqliteOf(db).Prepare("INSERT INTO statistic_versions (name, version, next_reset) VALUES (?, 0, ?)")
            .Bind(1, name)
            .Bind(2, current.nextReset)
            .Run();
        return current;
    }
    if (current.nextReset && now >= *current.nextReset) {
        SqliteOf(db).Prepare(
              "INSERT INTO statistic_archive (name, version, account_id, value) "
              "SELECT name, ?, account_id, value FROM statistics WHERE name = ?")
            .Bind(1, current.version)
            .Bind(2, name)
            .Run();
        GrantSeasonRewards(db, name, current.version, now);
        // The new version is recorded before the values go: the rank counts (StatisticRanks) follow
        // the recorded version, so the ended one's stay whole for its archived board.
        current.version += 1;
        current.nextReset = NextResetAfter(reset, now);
        SqliteOf(db).Prepare("UPDATE statistic_versions SET version = ?, next_reset = ? WHERE name = ?")
            .Bind(1, current.version)
            .Bind(2, current.nextReset)
            .Bind(3, name)
            .Run();
        SqliteOf(db).Prepare("DELETE FROM statistics WHERE name = ?").Bind(1, name).Run();
        SqliteOf(db).Prepare(
              "INSERT INTO statistics (account_id, name, value, updated_at) "
              "SELECT account_id, name, value, ? FROM statistic_bases WHERE name = ?")
            .Bind(1, now)
            .Bind(2, name)
            .Run();
        return current;
    } else if (current.nextReset.has_value() == (reset == StatisticReset::Never)) {
        // the schedule was changed in the configuration
        current.nextReset = NextResetAfter(reset, now);
    } else {
        return current;
    }
    SqliteOf(db).Prepare("UPDATE statistic_versions SET version = ?, next_reset = ? WHERE name = ?")
        .Bind(1, current.version)
        .Bind(2, current.nextReset)
        .Bind(3, name)
        .Run();
    return current;
}

bool StatisticVersionDue(Database& db, const TitleConfig& config, std::string_view name, int64_t now) {
    const StatisticReset reset = config.ResetOf(name);
    auto q = SqliteOf(db).Prepare("SELECT next_reset FROM statistic_versions WHERE name = ?");
    q.Bind(1, name);
    if (!q.Step()) return NextResetAfter(reset, now).has_value();
    if (q.IsNull(0)) return reset != StatisticReset::Never;
    return reset == StatisticReset::Never || now >= q.Int(0);
}

bool IsKnownStatistic(const TitleConfig& config, std::string_view name) {
    // What the backend writes and the game's boards read; the stage and reverse boards by level.
    static constexpr std::string_view kGameStatistics[] = {
        "PlayerLevel", "PlayerExp", "ShamanPass", "InfiniteWaveRewardPay", "TrialTripleSpeed", "InfiniteWave",
        "TodayInfiniteWaveClearCount", "GrowQuestDay", "DailyReward", "SpecialDailyReward", "PVP", "PVPDeck",
        "MaxStage", "MaxStage_Normal", "MaxStage_Hard", "MaxReverse", "MaxReverse_Normal", "MaxReverse_Hard",
    };
    if (name.empty() || name.size() > kMaxStatisticNameLength) return false;
    for (std::string_view known : kGameStatistics)
        if (known == name) return true;
    return config.statisticResets.find(std::string(name)) != config.statisticResets.end();
}

void SetStatisticBase(Database& db, int64_t accountId, std::string_view name, int64_t value) {
    SqliteOf(db).Prepare(
          "INSERT INTO statistic_bases (account_id, name, value) VALUES (?, ?, ?) "
          "ON CONFLICT (account_id, name) DO UPDATE SET value = excluded.value")
        .Bind(1, accountId)
        .Bind(2, name)
        .Bind(3, value)
        .Run();
}

}  // namespace server
