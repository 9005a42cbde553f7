/*
 * Checks what the ends of two battle modes, the daily dungeon and the endless wave, accept, grant
 * and refuse. The tests set or advance the mock clock, start a battle through its cloud function,
 * end it, and compare the reply with the stored currencies and statistics. Order matters: an end
 * needs a started battle, a chest needs a won end, and each is used up by its first success. A
 * refused end leaves the battle open, so a valid end can still follow it in the same test.
 */
#include "BattleFixture.h"
#include "server/ModeEndFunctions.h"

namespace {

class ModeBattleTest : public BattleFixture {
protected:
    // kNoon is a Tuesday; the sample's Thursday dungeons give chest 104. The starts' own checks
    // are in DailyDungeonStartTest and InfiniteWaveFunctionTest.
    static constexpr int64_t kThursday = kNoon + 2 * kDay;
    static constexpr int kThursdayDungeon = 1040;
    void SetUp() override {
        BattleFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked here before
        // the player is touched.
        if (IsSkipped()) return;
        SetStatistic("PlayerLevel", 5);
    }
    json EndDungeon(int id, bool clear) { return Run("EndDailyDungeonBattle", {{"dailyDungeonId", id}, {"clear", clear}}); }
};
BACKEND_TEST_ON_BOTH_ENGINES(ModeBattleTest);

TEST_P(ModeBattleTest, ADungeonClearGrantsItsRewardAndItsChestOpensOnce) {
    mClock->Set(kThursday);
    ASSERT_EQ(Refusal("StartDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}}), 0);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_CHECK_CONDITION);
    // The id must be that of the started dungeon; 1041 is refused while 1040 is open.
    ExpectRefused("EndDailyDungeonBattle", {{"dailyDungeonId", 1041}, {"clear", true}}, GameError::ERR_CHECK_CONDITION);
    // The number 1 does not pass for true: clear must be a JSON boolean.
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
    // Five free gems come from the chest, not from the end, which is why the balance is read after
    // the end.
    EXPECT_EQ(Currency("FC"), gems + 5);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(ModeBattleTest, ALostDungeonGrantsNothingAndOpensNoChest) {
    mClock->Set(kThursday);
    ASSERT_EQ(Refusal("StartDailyDungeonBattle", {{"dailyDungeonId", kThursdayDungeon}}), 0);
    const int64_t gold = Currency("GO");
    json reply = EndDungeon(kThursdayDungeon, false);
    EXPECT_EQ(reply["Chests"], json::object());
    EXPECT_EQ(reply["GetGold"], 0);
    EXPECT_EQ(Currency("GO"), gold);
    ExpectRefused("OpenDailyDungeonChest", {{"dailyDungeonId", kThursdayDungeon}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(ModeBattleTest, AnEndlessWaveEndIsBoundedByTheTimeSinceTheStart) {
    ASSERT_EQ(GameErrorOf(Run("StartInfiniteWaveBattle")), 0);
    mClock->Advance(std::chrono::seconds(60));
    // Integer division, plus one wave for the start itself. Wave 12 is accepted below, so the
    // constant can be at most 5: 1 + 60 / 5 = 13, while 6 would allow only 11.
    const int64_t allowed = 1 + 60 / server::kMinSecondsPerWave;
    for (const json& wave : {json(100000), json(allowed + 1), json(-1), json("12"), json(nullptr)})
        ExpectRefused("EndInfiniteWaveBattle", {{"wave", wave}}, GameError::ERR_CHECK_CONDITION);
    // Wave 12 lies between the two stored values: below the best of 15, which stays, and above
    // today's 10, which rises to 12.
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
    // The -1 is a marker, not a count: wave 20 beats the best of 15 but must not overwrite it.
    SetStatistic("TodayInfiniteWaveClearCount", -1);   // today's reward is taken
    Run("EndInfiniteWaveBattle", {{"wave", 20}});
    EXPECT_EQ(Statistic("InfiniteWave"), 20);
    EXPECT_EQ(Statistic("TodayInfiniteWaveClearCount"), -1);
}

}  // namespace
