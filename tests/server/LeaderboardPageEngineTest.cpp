// A leaderboard page from a start position on each engine, against the board sorted in full: every
// start on a board of ties, after scores change, and on both sides of a season rollover.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "StorageEngines.h"
#include "server/Leaderboards.h"
#include "server/Statistics.h"
#include "server/TitleConfig.h"

namespace {

using enginetest::Engine;

// Compares leaderboard pages read from storage with pages cut from a list sorted in memory. Set
// writes a score to the database and to mValues, and ExpectPages sorts such a map and asks for
// pages from every start position. The two sides agree only while current scores go through Set or
// mValues is replaced by hand, as after the rollover. The test moves mNow to change the season,
// and reads an ended season by its version number.
constexpr int64_t kNow = 1'700'000'000;   // a Tuesday; "PVP" resets weekly

class LeaderboardPageEngineTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (IsSkipped()) return;
        mDb = OpenDb();
        mIds.push_back(Account());
        // Eleven accounts join the fixture's own, which makes twelve, one for each score in the
        // test.
        for (int i = 1; i < 12; ++i)
            mIds.push_back(server::Accounts(*mDb).Create(*server::DeviceIdentity("page-" + std::to_string(i)), 0).id);
        // Pages name players by their playerId, while ties are ordered by account id, so both are
        // kept.
        for (int64_t id : mIds) mPlayers[id] = server::Accounts(*mDb).FindById(id)->playerId;
    }

    void Set(int64_t id, int64_t value) {
        server::RunTransaction(*mDb, server::TransactionKind::Write, [&](server::Transaction&) {
            server::OpenPlayerRecords(*mDb, id)->PutStatistic("PVP", value, mNow);
        });
        mValues[id] = value;
    }

    // Every start position, on and past the end, for several page sizes.
    void ExpectPages(const std::map<int64_t, int64_t>& values, std::optional<int64_t> version) {
        std::vector<std::pair<int64_t, int64_t>> board(values.begin(), values.end());   // (id, value)
        // Higher scores come first and equal scores go by the lower account id. As ids are unique,
        // there is just one right order, and every page can be compared exactly.
        std::sort(board.begin(), board.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        const auto size = static_cast<int64_t>(board.size());
        // A start of -1 is expected to read like 0, and starts at or past the size give an empty
        // page.
        for (int64_t start = -1; start <= size + 1; ++start)
            for (int64_t count : {0, 1, 4, 100}) {
                SCOPED_TRACE("from " + std::to_string(start) + ", " + std::to_string(count) + " entries");
                std::vector<std::string> expected;
                // On a board of 12, a start of 10 with a count of 4 gives positions 10 and 11
                // only, and a count of 0 gives nothing.
                for (int64_t p = std::max<int64_t>(start, 0); p < std::min(std::max<int64_t>(start, 0) + count, size); ++p)
                    expected.push_back(std::to_string(p) + " " + mPlayers[board[p].first] + " " +
                                       std::to_string(board[p].second));
                std::vector<std::string> got;
                server::RunTransaction(*mDb, server::TransactionKind::Read, [&](server::Transaction&) {
                    const server::LeaderboardPage page =
                        server::LeaderboardFrom(*mDb, mConfig, "PVP", start, count, version, mNow);
                    for (const auto& e : page.entries)
                        got.push_back(std::to_string(e.position) + " " + e.playerId + " " + std::to_string(e.value));
                });
                ASSERT_EQ(got, expected);
            }
    }

    int64_t CurrentVersion() {
        int64_t version = 0;
        server::RunTransaction(*mDb, server::TransactionKind::Write, [&](server::Transaction&) {
            version = server::CurrentStatisticVersion(*mDb, mConfig, "PVP", mNow).version;
        });
        return version;
    }

    std::shared_ptr<server::Database> mDb;
    server::TitleConfig mConfig = server::TitleConfig::Defaults();
    int64_t mNow = kNow;
    std::vector<int64_t> mIds;
    std::map<int64_t, std::string> mPlayers;
    // Expected scores of the current season by account id; an account that is missing here is
    // expected to be off the board.
    std::map<int64_t, int64_t> mValues;
};

TEST_P(LeaderboardPageEngineTest, APageFromAPlaceFollowsTheBoardThroughTiesScoreChangesAndARollover) {
    // Kept from before the rollover, so that the ended season can be asked for later.
    const int64_t version = CurrentVersion();
    // Four players tie at 30, two at 10 and three at 0, so many start positions fall inside a tie.
    // The -5 puts one player below zero.
    const int64_t values[] = {30, 50, 30, 10, 0, 30, -5, 0, 10, 30, 0, 70};
    for (size_t i = 0; i < mIds.size(); ++i) Set(mIds[i], values[i]);
    ExpectPages(mValues, std::nullopt);

    // A player passes the tie ahead, another falls to the bottom, a third joins a tie.
    Set(mIds[5], 31);
    Set(mIds[11], -10);
    Set(mIds[6], 10);
    // The board now reads 50, 31, three at 30, three at 10, three at 0 and -10, so the ties begin
    // at positions 2, 5 and 8.
    ExpectPages(mValues, std::nullopt);

    // A copy is needed because mValues is replaced with the new season's scores below.
    const std::map<int64_t, int64_t> ended = mValues;
    server::RunTransaction(*mDb, server::TransactionKind::Write, [&](server::Transaction&) {
        // These two players get a base of 20, the score they are expected to start the next season
        // with.
        server::SetStatisticBase(*mDb, mIds[3], "PVP", 20);
        server::SetStatisticBase(*mDb, mIds[8], "PVP", 20);
    });
    // Eight days from a Tuesday lead to the Wednesday of the next week, which crosses one weekly
    // reset, so the version rises by one.
    mNow += 8 * 86400;   // past the weekly reset
    ASSERT_EQ(CurrentVersion(), version + 1);
    // Only the two players with a base are on the new board, tied at 20; the other ten have no
    // place until they score.
    mValues = {{mIds[3], 20}, {mIds[8], 20}};
    ExpectPages(mValues, std::nullopt);
    ExpectPages(ended, version);

    // The new season's scores move its board only.
    Set(mIds[0], 20);
    Set(mIds[8], 45);
    ExpectPages(mValues, std::nullopt);
    // Naming the current version must give the same pages as naming none.
    ExpectPages(mValues, version + 1);
    ExpectPages(ended, version);
}

INSTANTIATE_TEST_SUITE_P(Engines, LeaderboardPageEngineTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         enginetest::EngineName);

}  // namespace
