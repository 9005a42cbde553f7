#include "BattleFixture.h"
#include "server/ModeEndFunctions.h"

namespace {

class ModeBattleTest : public BattleFixture {
protected:
    // kNoon is a Tuesday; the sample's Thursday dungeons give chest 104.
    static constexpr int64_t kThursday = kNoon + 2 * kDay;
    static constexpr int kTuesdayDungeon = 1020, kThursdayDungeon = 1040;
    void SetUp() override {
        BattleFixture::SetUp();
        SetStatistic("PlayerLevel", 5);
    }
    json EndDungeon(int id, bool clear) { return Run("EndDailyDungeonBattle", {{"dailyDungeonId", id}, {"clear", clear}}); }
};

TEST_F(ModeBattleTest, ADailyDungeonStartsOnItsWeekdayAndTakesAPlay) {
    // DailyDungeonOpenLevel 3; three plays a day; dungeon 1020 costs 1 heart.
    ExpectRefused("StartDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_NOT_AVAILABLE_YET);
    ExpectRefused("StartDailyDungeonBattle", {{"dailyDungeonId", 999}}, GameError::ERR_CHECK_PLAY_STAGE);
    ExpectRefused("StartDailyDungeonBattle", {{"dailyDungeonId", "1020"}}, GameError::ERR_CHECK_CONDITION);
    SetStatistic("PlayerLevel", 2);
    ExpectRefused("StartDailyDungeonBattle", {{"dailyDungeonId", kTuesdayDungeon}}, GameError::ERR_NOT_AVAILABLE_YET);
    SetStatistic("PlayerLevel", 3);
    const int64_t hearts = Currency("HE");
    json reply = Run("StartDailyDungeonBattle", {{"dailyDungeonId", kTuesdayDungeon}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Heart"], hearts - 1);
    EXPECT_TRUE(reply.contains("DailyQuest"));
    EXPECT_EQ(UserData("DailyDungeonRemainCount"), 2);
    EXPECT_EQ(reply["Achievement"]["1041"]["Point"], 1) << "a daily-dungeon try";
    Store("DailyDungeonRemainCount", 0);
    ExpectRefused("StartDailyDungeonBattle", {{"dailyDungeonId", kTuesdayDungeon}}, GameError::ERR_DAILYDUNGEON_COUNT_ZERO);
}

TEST_F(ModeBattleTest, ADungeonClearGrantsItsRewardAndItsChestOpensOnce) {
    mClock->Set(kThursday);
    ASSERT_EQ(Refusal("StartDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}}), 0);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("EndDailyDungeonBattle", {{"dailyDungeonId", 1041}, {"clear", true}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("EndDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}, {"clear", 1}}, GameError::ERR_CHECK_CONDITION);
    json reply = EndDungeon(kThursdayDungeon, true);
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Chests"], (json{{"104", 1}}));
    EXPECT_EQ(reply["RemainCount"], 2);
    EXPECT_TRUE(reply.contains("Achievement"));
    ExpectRefused("EndDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}, {"clear", true}},
                  GameError::ERR_CHECK_CONDITION);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", 1041}}, GameError::ERR_CHECK_CONDITION);
    const int64_t gems = Currency("FC");
    json chest = Run("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}});
    ASSERT_EQ(GameErrorOf(chest), 0) << chest.dump();
    EXPECT_EQ(chest["Chest"]["Id"], 104);
    EXPECT_EQ(Currency("FC"), gems + 5);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_CHECK_CONDITION);
}

TEST_F(ModeBattleTest, ALostDungeonGrantsNothingAndOpensNoChest) {
    mClock->Set(kThursday);
    ASSERT_EQ(Refusal("StartDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}}), 0);
    const int64_t gold = Currency("GO");
    json reply = EndDungeon(kThursdayDungeon, false);
    EXPECT_EQ(reply["Chests"], json::object());
    EXPECT_EQ(reply["GetGold"], 0);
    EXPECT_EQ(Currency("GO"), gold);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_CHECK_CONDITION);
}

TEST_F(ModeBattleTest, TheEndlessWaveStartNeedsTheLevelTheSeasonAndItsHearts) {
    // InfiniteWaveOpenLevel 5, InfiniteHeartCount 5.
    SetStatistic("PlayerLevel", 4);
    ExpectRefused("StartInfiniteWaveBattle", json::object(), GameError::ERR_NOT_AVAILABLE_YET);
    SetStatistic("PlayerLevel", 5);
    mClock->Set(1773619200 + 600);   // ten minutes after a Monday reset
    ExpectRefused("StartInfiniteWaveBattle", json::object(), GameError::ERR_NOT_AVAILABLE_YET);
    mClock->Set(kNoon);
    mServer->RegisterCloudFunction("TestHearts", [](server::CloudContext& ctx, const json& args) {
        ctx.Player().SetCurrency("HE", args["n"].get<int64_t>());
        return server::CloudResult::Nothing();
    });
    Run("TestHearts", {{"n", 4}});
    ExpectRefused("StartInfiniteWaveBattle", json::object(), GameError::ERR_NOT_ENOUGH_HEART);
    Run("TestHearts", {{"n", 7}});
    json reply = Run("StartInfiniteWaveBattle");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Heart"], 2);
}

TEST_F(ModeBattleTest, AnEndlessWaveEndIsBoundedByTheTimeSinceTheStart) {
    ASSERT_EQ(GameErrorOf(Run("StartInfiniteWaveBattle")), 0);
    mClock->Advance(std::chrono::seconds(60));
    const int64_t allowed = 1 + 60 / server::kMinSecondsPerWave;
    for (const json& wave : {json(100000), json(allowed + 1), json(-1), json("12"), json(nullptr)})
        ExpectRefused("EndInfiniteWaveBattle", {{"wave", wave}}, GameError::ERR_CHECK_CONDITION);
    SetStatistic("InfiniteWave", 15);
    SetStatistic("TodayInfiniteWaveClearCount", 10);
    json reply = Run("EndInfiniteWaveBattle", {{"wave", 12}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["InfiniteWave"], 12);
    EXPECT_TRUE(reply.contains("DailyQuest"));
    EXPECT_EQ(Statistic("InfiniteWave"), 15) << "the best wave stays";
    EXPECT_EQ(Statistic("TodayInfiniteWaveClearCount"), 12);
    ExpectRefused("EndInfiniteWaveBattle", {{"wave", 12}}, GameError::ERR_CHECK_CONDITION);

    ASSERT_EQ(GameErrorOf(Run("StartInfiniteWaveBattle")), 0);
    mClock->Advance(std::chrono::seconds(600));
    SetStatistic("TodayInfiniteWaveClearCount", -1);   // today's reward is taken
    Run("EndInfiniteWaveBattle", {{"wave", 20}});
    EXPECT_EQ(Statistic("InfiniteWave"), 20);
    EXPECT_EQ(Statistic("TodayInfiniteWaveClearCount"), -1);
}

}  // namespace
