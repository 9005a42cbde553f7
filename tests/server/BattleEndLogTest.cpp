// A battle end grants nothing unless it carries the battle's log, of this version and these tables:
// otherwise it is refused with a code of its own and the open battle is closed as failed.
#include <functional>
#include <string>

#include "BattleFixture.h"
#include "server/PvpBots.h"

namespace {

class BattleEndLogTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        mServer->Administer(server::EnsurePvpBots);
        SetStatistic("PlayerLevel", 7);
        SetCurrency("HE", 50);
    }
    // Every record but the open battle, which a refused end closes.
    json RecordsButTheOpenBattle() {
        json records = Snapshot();
        records["UserData"].erase("CurrentBattle");
        return records;
    }
    std::string AnyBot() {
        json board = Call(mPlayer, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}});
        for (const auto& entry : board["data"]["Leaderboard"])
            if (entry["PlayFabId"] != mPlayer.id) return entry["PlayFabId"];
        ADD_FAILURE() << "no bot on the board";
        return {};
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(BattleEndLogTest);

struct EndCase {
    const char* mode;
    std::function<void()> start;
    const char* end;
    nlohmann::json claim;   // the end's body but its log
};

TEST_P(BattleEndLogTest, AnEndWithNoUsableLogIsRefusedGrantsNothingAndClosesTheBattle) {
    std::string bot = AnyBot();
    const EndCase ends[] = {
        {"stage", [this] { StartStage(1001); }, "EndBattle",
         {{"stageId", 1001}, {"clear", true}, {"starCount", 3}}},
        {"dungeon", [this] {
             Store("DailyDungeonRemainCount", 3);
             Run("StartDailyDungeonBattle", {{"dailyDungeonId", 1020}});
         },
         "EndDailyDungeonBattle", {{"dailyDungeonId", 1020}, {"clear", true}}},
        {"endless", [this] { Run("StartInfiniteWaveBattle"); }, "EndInfiniteWaveBattle",
         {{"wave", 1}}},
        {"versus",
         [this, &bot] {
             SetCurrency("PV", 5);
             Run("GetEnemyUserData", {{"Id", bot}});
             Run("StartPVPBattle");
         },
         "EndPVPBattle", {{"type", 0}, {"playerID", bot}, {"nickname", ""}, {"skinname", ""}, {"point", 0}}},
    };
    struct LogCase {
        const char* what;
        json log;
        int code;
    };
    json noScenes = BattleLogStandIn();
    noScenes["scenes"] = json::array();
    json otherTables = BattleLogStandIn();
    otherTables["tables"] = "0000";
    json otherVersion = BattleLogStandIn();
    otherVersion["app"] = "0.9.0";
    json otherForm = BattleLogStandIn();
    otherForm["v"] = server::kBattleLogFormat + 1;
    const LogCase logs[] = {
        {"no log (claimed at once)", nullptr, GameError::ERR_BATTLE_NOT_VERIFIED},
        {"a log with no battle in it", noScenes, GameError::ERR_BATTLE_NOT_VERIFIED},
        {"a log that is no object", "played", GameError::ERR_BATTLE_NOT_VERIFIED},
        {"a log of other tables", otherTables, GameError::ERR_CLIENT_OUTDATED},
        {"a log of another version", otherVersion, GameError::ERR_CLIENT_OUTDATED},
        {"a log of another form", otherForm, GameError::ERR_CLIENT_OUTDATED},
    };
    int call = 0;
    for (const EndCase& end : ends)
        for (const LogCase& log : logs) {
            SCOPED_TRACE(std::string(end.mode) + ": " + log.what);
            end.start();
            ASSERT_TRUE(UserData("CurrentBattle").is_object());
            const json before = RecordsButTheOpenBattle();
            json body = end.claim;
            body["battleLog"] = log.log;
            const std::string id = "end-" + std::to_string(call++);
            json refused = Result(Cloud(mPlayer, end.end, body, id));
            EXPECT_EQ(GameErrorOf(refused), log.code) << refused.dump();
            EXPECT_EQ(RecordsButTheOpenBattle(), before) << "a refused end granted something";
            EXPECT_TRUE(UserData("CurrentBattle").is_null()) << "the battle is closed as failed";
            // Sent again under its call id it answers the same; with a good log it finds no battle.
            EXPECT_EQ(Result(Cloud(mPlayer, end.end, body, id)), refused);
            body["battleLog"] = BattleLogStandIn();
            EXPECT_EQ(Refusal(end.end, body), GameError::ERR_CHECK_CONDITION);
        }
}

TEST_P(BattleEndLogTest, AnEndWithoutItsStartIsStillRefusedWritingNothing) {
    // The log is read only once the end matches its open battle.
    ExpectRefused("EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 3}, {"battleLog", nullptr}},
                  GameError::ERR_CHECK_CONDITION);
}

}  // namespace
