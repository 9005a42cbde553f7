// The stage and reverse ranking statistics over the sample tables: raised by clears that reach a
// further stage, backfilled once from stored records, and the versus bots' own values on every
// board.
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "SqliteTestSql.h"
#include "data/DataManager.h"
#include "server/PvpBots.h"

namespace {

const char* const kBoards[] = {"MaxStage", "MaxStage_Normal", "MaxStage_Hard",
                               "MaxReverse", "MaxReverse_Normal", "MaxReverse_Hard", "InfiniteWave"};

class RankingBoardsTest : public BattleFixture {
protected:
    // The statistic's value, 0 when the player has none.
    int64_t Board(const std::string& name) {
        const json payload = Combined();
        for (const auto& s : payload["InfoResultPayload"]["PlayerStatistics"])
            if (s["StatisticName"] == name) return s["Value"];
        return 0;
    }
    json Leaderboard(const std::string& statistic) {
        json reply = Call(mPlayer, "GetLeaderBoard", {{"StatisticName", statistic}, {"MaxResultsCount", 100}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply["data"]["Leaderboard"];
    }
    // Writes to the backend's database while it is closed, as an older server left it; then reopens it.
    void WhileClosed(const std::function<void()>& change) {
        mServer.reset();
        change();
        Restart(Config());
        server::RegisterGameFunctions(*mServer);
    }
    int Reverse(int stageNum, StageLevel level = StageLevel::Easy) { return ReverseOf(StageId(stageNum, level)); }
};
BACKEND_TEST_ON_BOTH_ENGINES(RankingBoardsTest);

}  // namespace

TEST_P(RankingBoardsTest, AClearRaisesItsBoardOnlyWhenItReachesAFurtherStage) {
    struct Step {
        const char* what;
        const char* function;   // "EndBattle" or "EndReverseBattle"
        int rowId;
        bool clear;
        std::vector<std::pair<const char*, int64_t>> boards;   // after the step
    };
    // Records written as play left them (Easy 1-50 and Normal 1-6 cleared): the boards start empty.
    Store("CurrentStageList", Cleared(6, StageLevel::Normal, Cleared(50)));
    const Step steps[] = {
        {"a first clear", "EndBattle", StageId(7), true, {{"MaxStage", 7}, {"MaxStage_Normal", 0}}},
        {"an earlier stage again", "EndBattle", StageId(3), true, {{"MaxStage", 7}}},
        {"a loss further on", "EndBattle", StageId(51), false, {{"MaxStage", 7}}},
        {"a further stage", "EndBattle", StageId(51), true, {{"MaxStage", 51}}},
        {"a Normal clear", "EndBattle", StageId(7, StageLevel::Normal), true,
         {{"MaxStage", 51}, {"MaxStage_Normal", 7}, {"MaxStage_Hard", 0}}},
        {"a reverse clear", "EndReverseBattle", Reverse(1), true, {{"MaxReverse", 1}, {"MaxStage", 51}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const bool reverse = std::string(step.function) == "EndReverseBattle";
        const char* idMember = reverse ? "reverseId" : "stageId";
        json started = Run(reverse ? "StartReverseBattle" : "StartStageBattle", {{idMember, step.rowId}, {"itemList", nullptr}});
        ASSERT_EQ(GameErrorOf(started), 0) << started.dump();
        json ended = Run(step.function, {{idMember, step.rowId}, {"clear", step.clear}, {"starCount", step.clear ? 3 : 0}});
        ASSERT_EQ(GameErrorOf(ended), 0) << ended.dump();
        for (const auto& [name, value] : step.boards) EXPECT_EQ(Board(name), value) << name;
    }
    json board = Leaderboard("MaxStage");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["PlayFabId"], mPlayer.id);
    EXPECT_EQ(board[0]["StatValue"], 51);
}

TEST_P(RankingBoardsTest, StoredRecordsAreBackfilledOnceAtStartUp) {
    // An account from before the boards: records cleared to Easy 12 and Normal 4, reverse 2, and
    // a record of the next stage opened but not cleared; no statistics, no migration recorded.
    json stages = Cleared(4, StageLevel::Normal, Cleared(12));
    stages[std::to_string(StageId(13))] = {{"stageNum", 13}, {"level", 0}, {"starCount", 0}, {"tryCount", 0}};
    Store("CurrentStageList", stages);
    Store("CurrentReverseList", {{std::to_string(Reverse(1)), {{"stageNum", 1}, {"level", 0}, {"starCount", 2}}},
                                 {std::to_string(Reverse(2)), {{"stageNum", 2}, {"level", 0}, {"starCount", 1}}}});
    WhileClosed([this] {
        DeleteStatistics("Max%");
        ForgetMigrations();
    });
    EXPECT_EQ(Board("MaxStage"), 12);
    EXPECT_EQ(Board("MaxStage_Normal"), 4);
    EXPECT_EQ(Board("MaxStage_Hard"), 0);
    EXPECT_EQ(Board("MaxReverse"), 2);

    // Recorded as done: a second start-up backfills nothing again.
    Store("CurrentStageList", Cleared(20));
    WhileClosed([this] { SetStatisticEverywhere("MaxStage", 3); });
    EXPECT_EQ(Board("MaxStage"), 3);
}

TEST_P(RankingBoardsTest, EveryBoardListsTheBotsBesideThePlayer) {
    mServer->Administer(server::EnsurePvpBots);
    ASSERT_EQ(GameErrorOf(PlayStage(StageId(1), true, 3)), 0);
    for (const char* name : kBoards) {
        SCOPED_TRACE(name);
        json board = Leaderboard(name);
        int bots = 0;
        for (const auto& entry : board) {
            if (entry["PlayFabId"] == mPlayer.id) continue;
            EXPECT_GT(entry["StatValue"].get<int64_t>(), 0);
            ++bots;
        }
        EXPECT_EQ(bots, server::kPvpBotCount);
    }
    bool listed = false;
    for (const auto& entry : Leaderboard("MaxStage")) listed = listed || entry["PlayFabId"] == mPlayer.id;
    EXPECT_TRUE(listed) << "the player's one clear ranks among the bots";
}

TEST_P(RankingBoardsTest, BotsFollowTheirLevelAndAnOlderBackendsBotsGetTheSameValues) {
    mServer->Administer(server::EnsurePvpBots);
    auto values = [this] {
        json all = json::object();
        for (const char* name : kBoards)
            for (const auto& entry : Leaderboard(name))
                if (entry["PlayFabId"] != mPlayer.id) all[entry["PlayFabId"].get<std::string>()][name] = entry["StatValue"];
        return all;
    };
    const json fresh = values();
    for (const auto& [bot, boards] : fresh.items()) {
        SCOPED_TRACE(bot);
        EXPECT_LE(boards["MaxStage_Normal"], boards["MaxStage"]);
        EXPECT_LE(boards["MaxStage_Hard"], boards["MaxStage_Normal"]);
        EXPECT_LE(boards["MaxReverse"], boards["MaxStage"]);
        EXPECT_LE(boards["MaxStage"].get<int>(), 150);
    }
    // Bots made before the boards: their values come from the migration, the same as fresh ones.
    WhileClosed([this] {
        DeleteStatistics("Max%");
        DeleteStatistics("InfiniteWave");
        DeleteStatisticBases("InfiniteWave");
        ForgetMigrations(2);
    });
    EXPECT_EQ(values(), fresh);
}
