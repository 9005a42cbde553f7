// The SQLite engine's leaderboard around a player and from a place, read from the rank counts
// and the rank index, against the board sorted in full: values on every bucket edge, ties across
// blocks of account ids, values changed and removed by plain SQL (SqliteTestSql.h), a season rollover, and a
// database made before the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "SqliteTestSql.h"
#include "server/Leaderboards.h"
#include "server/PlayerRecords.h"
#include "server/Schema.h"
#include "server/Statistics.h"
#include "server/sqlite/SqliteDatabase.h"

namespace {

using server::Database;
using server::SqliteDatabase;

constexpr int64_t kNow = 1'700'000'000;   // a Tuesday; "PVP" resets weekly
constexpr int64_t kBig = std::numeric_limits<int64_t>::max();
constexpr int64_t kSmall = std::numeric_limits<int64_t>::min();

class StatisticRanksTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::CreateSchema(mDb);
        // Ids on both sides of the 1,024-id blocks that ties are counted in.
        for (int64_t id = 1; id <= 30; ++id) mIds.push_back(id);
        for (int64_t id : {1020, 1023, 1024, 1025, 2047, 2048, 2049, 5000, 99999, 100000}) mIds.push_back(id);
        for (int64_t id : mIds)
            sqlite_test::AddAccountWithId(mDb, id, "P" + std::to_string(id), "Name" + std::to_string(id));
        mNoValue = 1022;   // an account that holds no value ranks as 0
        sqlite_test::AddAccountWithId(mDb, mNoValue, "P1022", std::nullopt);
    }

    // What the game's store does.
    void Set(int64_t id, int64_t value) {
        server::OpenPlayerRecords(mDb, id)->PutStatistic("PVP", value, 0);
        mValues[id] = value;
    }
    void Remove(int64_t id) {
        sqlite_test::DeleteStatistic(mDb, id, "PVP");
        mValues.erase(id);
    }

    // Every entry around every account, for several page sizes, against the sorted board `values`.
    void ExpectBoard(const std::map<int64_t, int64_t>& values, std::optional<int64_t> version) {
        std::vector<std::pair<int64_t, int64_t>> board(values.begin(), values.end());   // (id, value)
        std::sort(board.begin(), board.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        std::vector<int64_t> asked = mIds;
        asked.push_back(mNoValue);
        for (int64_t id : asked) {
            const auto found = values.find(id);
            const int64_t own = found == values.end() ? 0 : found->second;
            const auto ahead = std::count_if(board.begin(), board.end(), [&](const auto& entry) {
                return entry.second > own || (entry.second == own && entry.first < id);
            });
            for (int64_t count : {1, 2, 7, 100}) {
                SCOPED_TRACE("account " + std::to_string(id) + ", " + std::to_string(count) + " entries");
                const int64_t first = std::max<int64_t>(0, ahead - (count - 1) / 2);
                std::vector<std::string> expected;
                for (int64_t p = first; p < std::min<int64_t>(first + count, static_cast<int64_t>(board.size())); ++p)
                    expected.push_back(std::to_string(p) + " P" + std::to_string(board[p].first) + " " +
                                       std::to_string(board[p].second));
                server::LeaderboardPage page =
                    server::LeaderboardAround(mDb, mConfig, "PVP", id, count, version, mNow);
                std::vector<std::string> got;
                for (const auto& e : page.entries)
                    got.push_back(std::to_string(e.position) + " " + e.playerId + " " + std::to_string(e.value));
                ASSERT_EQ(got, expected);
            }
        }
        // Pages from every place, read on from the entry the counts find there.
        const auto size = static_cast<int64_t>(board.size());
        for (int64_t start = 0; start <= size; ++start)
            for (int64_t count : {1, 3, 100}) {
                SCOPED_TRACE("from " + std::to_string(start) + ", " + std::to_string(count) + " entries");
                std::vector<std::string> expected;
                for (int64_t p = start; p < std::min(start + count, size); ++p)
                    expected.push_back(std::to_string(p) + " P" + std::to_string(board[p].first) + " " +
                                       std::to_string(board[p].second));
                server::LeaderboardPage page = server::LeaderboardFrom(mDb, mConfig, "PVP", start, count, version, mNow);
                std::vector<std::string> got;
                for (const auto& e : page.entries)
                    got.push_back(std::to_string(e.position) + " " + e.playerId + " " + std::to_string(e.value));
                ASSERT_EQ(got, expected);
            }
    }

    SqliteDatabase mDb{":memory:"};
    server::TitleConfig mConfig = server::TitleConfig::Defaults();
    int64_t mNow = kNow;
    std::vector<int64_t> mIds;
    int64_t mNoValue = 0;
    std::map<int64_t, int64_t> mValues;
};

// Values on each side of every bucket edge, both signs and both ends of the range, with ties.
const int64_t kEdgeValues[] = {kSmall, kSmall + 1, -(int64_t{1} << 24) - 1, -65536, -257, -256, -1, 0, 0, 1,
                               255, 256, 257, 511, 65535, 65536, 65536, (int64_t{1} << 24) - 1, int64_t{1} << 24,
                               int64_t{1} << 40, (int64_t{1} << 40) + 1, kBig - 1, kBig, kBig};

TEST_F(StatisticRanksTest, PlacesAndPagesMatchTheSortedBoardAcrossBucketEdgesTiesAndChanges) {
    for (size_t i = 0; i < mIds.size(); ++i) Set(mIds[i], kEdgeValues[i % std::size(kEdgeValues)]);
    ExpectBoard(mValues, std::nullopt);

    // Plain SQL writes (upserts, updates, removals) keep the counts, whoever makes them.
    std::mt19937_64 random(7);
    for (int round = 0; round < 3; ++round) {
        for (int change = 0; change < 40; ++change) {
            const int64_t id = mIds[random() % mIds.size()];
            switch (random() % 4) {
                case 0: Remove(id); break;
                case 1: Set(id, kEdgeValues[random() % std::size(kEdgeValues)]); break;
                case 2: Set(id, static_cast<int64_t>(random() % 600) - 300); break;
                default:
                    if (mValues.count(id)) {
                        sqlite_test::RaiseStatisticInPlace(mDb, id, "PVP", kBig);
                        if (mValues[id] < kBig) ++mValues[id];
                    }
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ExpectBoard(mValues, std::nullopt);
    }
    // The same values moved to another statistic and back leave no count behind.
    sqlite_test::RenameStatistic(mDb, "PVP", "PVPDeck");
    ExpectBoard({}, std::nullopt);
    sqlite_test::RenameStatistic(mDb, "PVPDeck", "PVP");
    ExpectBoard(mValues, std::nullopt);
}

TEST_F(StatisticRanksTest, ASeasonRolloverRanksTheNewVersionAndKeepsTheEndedOneWhole) {
    for (size_t i = 0; i < mIds.size(); ++i) Set(mIds[i], static_cast<int64_t>(i % 7) * 100);
    const int64_t version = server::CurrentStatisticVersion(mDb, mConfig, "PVP", mNow).version;
    const std::map<int64_t, int64_t> ended = mValues;
    server::SetStatisticBase(mDb, 5, "PVP", 300);
    server::SetStatisticBase(mDb, 1024, "PVP", 300);

    mNow += 8 * 86400;   // past the weekly reset
    ASSERT_EQ(server::CurrentStatisticVersion(mDb, mConfig, "PVP", mNow).version, version + 1);
    mValues = {{5, 300}, {1024, 300}};
    ExpectBoard(mValues, std::nullopt);
    ExpectBoard(ended, version);

    // Scores of the new season move its board only.
    Set(2, 300);
    Set(5, 900);
    Remove(1024);
    ExpectBoard(mValues, std::nullopt);
    ExpectBoard(mValues, version + 1);
    ExpectBoard(ended, version);
}

TEST_F(StatisticRanksTest, ADatabaseMadeBeforeTheCountsIsCountedWhenOpened) {
    for (size_t i = 0; i < mIds.size(); ++i) Set(mIds[i], kEdgeValues[(i * 5) % std::size(kEdgeValues)]);
    server::CurrentStatisticVersion(mDb, mConfig, "PVP", mNow);
    const std::map<int64_t, int64_t> ended = mValues;
    mNow += 8 * 86400;
    server::CurrentStatisticVersion(mDb, mConfig, "PVP", mNow);
    mValues.clear();
    for (int64_t id : {3, 7, 1025}) Set(id, 40);
    // Today's layout without the counts: what an older server left.
    sqlite_test::DropRankCounts(mDb);
    Set(9, 41);   // written while nothing counted it

    server::CreateSchema(mDb);
    ExpectBoard(mValues, std::nullopt);
    ExpectBoard(ended, 0);
    server::CreateSchema(mDb);   // opened again: counted once
    ExpectBoard(mValues, std::nullopt);
}

}  // namespace
