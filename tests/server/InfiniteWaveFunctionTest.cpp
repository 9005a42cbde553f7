// The endless-wave calls over the sample tables: milestones every ten waves (row n at wave 10n;
// row 1 gives 500 gold, row 2's pass side chest 103, row 8's normal side two chests 104), the
// reward pass at 500 gems, today's reward 50 + today's count, InfiniteWaveOpenLevel 5 and
// InfiniteHeartCount 5.
#include "BattleFixture.h"

namespace {

// Plays the endless-wave calls against a backend on both engines. Each test puts the player in a
// state by setting statistics, currencies or stored records directly, sends calls, and then
// compares the reply with what storage holds. SetUp leaves the player at level 5, the lowest level
// that may start, so a test changes only what it is about. Calls sent through Cloud with a fixed
// call id are sent again under that id to show that a repeat changes nothing.
class InfiniteWaveTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to stop by itself
        // before it touches the player.
        if (IsSkipped()) return;
        SetStatistic("PlayerLevel", 5);
    }
    static json Claim(int rewardId, bool isPay) { return {{"rewardId", rewardId}, {"isPay", isPay}}; }
    json Record(int rewardId) { return UserData("InfiniteWaveInfo")[std::to_string(rewardId)]; }
};
BACKEND_TEST_ON_BOTH_ENGINES(InfiniteWaveTest);

TEST_P(InfiniteWaveTest, AStartChecksLevelThenTheResetWindowThenHearts) {
    const int64_t afterAReset = 1773619200 + 600;   // ten minutes after a Monday's season reset
    // Each row passes the checks before its own and fails the later ones where it can, which pins
    // the order. Level 4 is refused for its level although the window is shut and there are no
    // hearts; level 5 in the same state is refused for the window.
    struct Case {
        int64_t level, now, hearts;
        int code;
    } cases[] = {
        {4, afterAReset, 0, GameError::ERR_CHECK_CONDITION},
        {5, afterAReset, 0, GameError::ERR_NOT_AVAILABLE_YET},
        {5, kNoon, 4, GameError::ERR_NOT_ENOUGH_HEART},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        mClock->Set(c.now);
        SetStatistic("PlayerLevel", c.level);
        SetCurrency("HE", c.hearts);
        ExpectRefused("StartInfiniteWaveBattle", json::object(), c.code);
    }
    // The clock and the level stay as the last row left them, noon and 5, so one more heart is all
    // that turns the refusal into a start.
    SetCurrency("HE", 5);
    json reply = Run("StartInfiniteWaveBattle");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Heart"], 0);
    EXPECT_EQ(Currency("HE"), 0);
    EXPECT_EQ(GameErrorOf(Run("EndInfiniteWaveBattle", {{"wave", 1}})), 0) << "the start opened the battle";
}

TEST_P(InfiniteWaveTest, AClaimChecksTheRowTheWaveThePassAndWhatIsTaken) {
    // A best wave of 19 reaches row 1, at wave 10, and stops one short of row 2, at wave 20.
    SetStatistic("InfiniteWave", 19);
    // Row 1's normal side is taken up front, so that the last case meets a claimed reward.
    ASSERT_EQ(GameErrorOf(Run("GetInfiniteWaveItem", Claim(1, false))), 0);
    // Values of the wrong type are refused rather than converted: "1", 1.5 and 0 do not pass for 1
    // and false. Row 1's pass side is refused for the missing pass, not as taken, because the two
    // sides are claimed separately.
    struct Case {
        json body;
        int code;
    } cases[] = {
        {json::object(), GameError::ERR_CHECK_CONDITION},
        {{{"rewardId", 1}}, GameError::ERR_CHECK_CONDITION},
        {{{"rewardId", "1"}, {"isPay", false}}, GameError::ERR_CHECK_CONDITION},
        {{{"rewardId", 1.5}, {"isPay", false}}, GameError::ERR_CHECK_CONDITION},
        {{{"rewardId", 1}, {"isPay", 0}}, GameError::ERR_CHECK_CONDITION},
        {Claim(999, false), GameError::ERR_CHECK_CONDITION},
        {Claim(2, false), GameError::ERR_NOT_AVAILABLE_YET},     // wave 20, one above the best
        {Claim(2, true), GameError::ERR_NOT_AVAILABLE_YET},      // the wave before the pass
        {Claim(1, true), GameError::ERR_INFINITEWAVE_PAY_REWARD_BUY},
        {Claim(1, false), GameError::ERR_ALREADY_BUY},
    };
    for (const Case& c : cases) ExpectRefused("GetInfiniteWaveItem", c.body, c.code);
}

TEST_P(InfiniteWaveTest, AClaimGrantsTheRowsRewardOnceEvenWhenResent) {
    SetStatistic("InfiniteWave", 10);   // exactly the first milestone
    const int64_t gold = Currency("GO");
    json first = Result(Cloud(mPlayer, "GetInfiniteWaveItem", Claim(1, false), "claim-1"));
    ASSERT_EQ(GameErrorOf(first), 0) << first.dump();
    EXPECT_EQ(first["GetGold"], 500);
    EXPECT_EQ(first["Gold"], gold + 500);
    EXPECT_EQ(first["InfiniteWave"]["1"], (json{{"id", 1}, {"isNormalBuy", true}, {"isPayBuy", false}}));
    // The reply carries the records of all rows, not just the claimed one.
    EXPECT_EQ(first["InfiniteWave"].size(), DataManager::InfiniteWaves().size());
    EXPECT_TRUE(first.contains("DailyQuest"));
    json again = Result(Cloud(mPlayer, "GetInfiniteWaveItem", Claim(1, false), "claim-1"));
    EXPECT_EQ(again, first) << "a re-sent call is answered from the cache";
    EXPECT_EQ(Currency("GO"), gold + 500);
    // Without the id "claim-1" the same claim is judged anew, and now the stored record refuses
    // it.
    ExpectRefused("GetInfiniteWaveItem", Claim(1, false), GameError::ERR_ALREADY_BUY);
    EXPECT_EQ(Record(1)["isPayBuy"], false);
}

TEST_P(InfiniteWaveTest, AMilestoneWithoutARecordCanBeClaimedAndTheRecordsAreCompleted) {
    // Only row 2 has a record, and it is already taken. Row 1 has none, which must count as not
    // yet claimed.
    Store("InfiniteWaveInfo", {{"2", {{"id", 2}, {"isNormalBuy", true}, {"isPayBuy", false}}}});
    SetStatistic("InfiniteWave", 20);
    json reply = Run("GetInfiniteWaveItem", Claim(1, false));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    json records = UserData("InfiniteWaveInfo");
    EXPECT_EQ(records.size(), DataManager::InfiniteWaves().size());
    EXPECT_EQ(records["1"]["isNormalBuy"], true);
    EXPECT_EQ(records["2"]["isNormalBuy"], true) << "a held record stays";
    EXPECT_EQ(records["3"]["isNormalBuy"], false);
    ExpectRefused("GetInfiniteWaveItem", Claim(2, false), GameError::ERR_ALREADY_BUY);
}

TEST_P(InfiniteWaveTest, AChestRewardIsOwedAndOpensOnlyAsOftenAsItIsOwed) {
    SetStatistic("InfiniteWave", 80);
    // The wave is high enough, but nothing has been claimed yet, so no chest is owed.
    ExpectRefused("OpenInfiniteWaveChest", {{"chestId", 104}}, GameError::ERR_CHECK_CONDITION);
    json reply = Run("GetInfiniteWaveItem", Claim(8, false));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["GetChest"], (json{{"104", 2}}));
    // Owed chests are stored as a count under the chest id written as text, here two of 104.
    EXPECT_EQ(UserData("PendingChests"), (json{{"104", 2}}));
    // A chest that is not owed, an owed id sent as text and a missing id are all refused, and none
    // of them uses up an owed chest: both still open below.
    for (const json& body : {json{{"chestId", 105}}, json{{"chestId", "104"}}, json::object()})
        ExpectRefused("OpenInfiniteWaveChest", body, GameError::ERR_CHECK_CONDITION);
    for (int i = 0; i < 2; ++i) {
        json chest = Run("OpenInfiniteWaveChest", {{"chestId", 104}});
        ASSERT_EQ(GameErrorOf(chest), 0) << chest.dump();
        EXPECT_EQ(chest["Chest"]["Id"], 104);
        EXPECT_TRUE(chest.contains("DailyQuest"));
    }
    // The two openings used up the count of 2, so a third finds nothing owed.
    ExpectRefused("OpenInfiniteWaveChest", {{"chestId", 104}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(InfiniteWaveTest, ThePassCostsGemsFreeFirstOnceAndUnlocksThePassSide) {
    SetStatistic("InfiniteWave", 20);
    // 200 free and 299 paid gems make 499, one short of the price.
    SetCurrency("FC", 200);
    SetCurrency("PC", 299);
    ExpectRefused("BuyInfiniteWavePayReward", json::object(), GameError::ERR_NOT_ENOUGH_GEM);
    SetCurrency("PC", 400);
    json reply = Result(Cloud(mPlayer, "BuyInfiniteWavePayReward", json::object(), "buy-pass"));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // Of the 500 gems, 200 come from the free ones and the other 300 from the 400 paid ones, which
    // leaves 100 paid and none free.
    EXPECT_EQ(reply, (json{{"PayCash", 100}, {"FreeCash", 0}, {"InfiniteWaveRewardPay", 1}}));
    EXPECT_EQ(Result(Cloud(mPlayer, "BuyInfiniteWavePayReward", json::object(), "buy-pass")), reply);
    EXPECT_EQ(Currency("PC"), 100) << "a re-sent purchase pays once";
    // With 1000 gems at hand the refusal can only come from the pass being owned already.
    SetCurrency("FC", 1000);
    ExpectRefused("BuyInfiniteWavePayReward", json::object(), GameError::ERR_ALREADY_BUY);

    json pass = Run("GetInfiniteWaveItem", Claim(2, true));
    ASSERT_EQ(GameErrorOf(pass), 0) << pass.dump();
    EXPECT_EQ(pass["GetChest"], (json{{"103", 1}}));
    // Taking the pass side leaves the normal side of the same row open.
    EXPECT_EQ(Record(2), (json{{"id", 2}, {"isNormalBuy", false}, {"isPayBuy", true}}));
    ExpectRefused("GetInfiniteWaveItem", Claim(2, true), GameError::ERR_ALREADY_BUY);
}

TEST_P(InfiniteWaveTest, TodaysRewardIsTheBasePlusTodaysCountOnce) {
    // A count of 0 means there is nothing to reward yet, and -1 marks today's reward as taken.
    struct Case {
        int64_t count;
        int code;
    } refusals[] = {{0, GameError::ERR_NOT_AVAILABLE_YET}, {-1, GameError::ERR_ALREADY_BUY}};
    for (const Case& c : refusals) {
        SetStatistic("TodayInfiniteWaveClearCount", c.count);
        ExpectRefused("GetTodayInfiniteWaveReward", json::object(), c.code);
    }
    SetStatistic("TodayInfiniteWaveClearCount", 3);
    const int64_t gems = Currency("FC");
    json reply = Result(Cloud(mPlayer, "GetTodayInfiniteWaveReward", json::object(), "today"));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["TodayInfiniteWaveClearCount"], -1);
    // The base of 50 plus the count of 3.
    EXPECT_EQ(reply["GetFreeCash"], 53);
    EXPECT_EQ(reply["FreeCash"], gems + 53);
    EXPECT_TRUE(reply.contains("GrowQuest"));
    EXPECT_EQ(Result(Cloud(mPlayer, "GetTodayInfiniteWaveReward", json::object(), "today")), reply);
    EXPECT_EQ(Currency("FC"), gems + 53);
    // The count is overwritten with -1 when the reward is paid, and that value makes the next new
    // call fail.
    EXPECT_EQ(Statistic("TodayInfiniteWaveClearCount"), -1);
    ExpectRefused("GetTodayInfiniteWaveReward", json::object(), GameError::ERR_ALREADY_BUY);
}

TEST_P(InfiniteWaveTest, TheDailyUpdateAddsTheMilestoneRecordsThePlayerLacks) {
    // Row 1 is complete, row 3 holds text instead of a record, and the other rows are missing.
    Store("InfiniteWaveInfo", {{"1", {{"id", 1}, {"isNormalBuy", true}, {"isPayBuy", true}}}, {"3", "broken"}});
    ASSERT_EQ(GameErrorOf(Run("UpdateInit", {{"date", "2026-03-10T21:00:00+09:00"}})), 0);
    json records = UserData("InfiniteWaveInfo");
    EXPECT_EQ(records.size(), DataManager::InfiniteWaves().size());
    EXPECT_EQ(records["1"], (json{{"id", 1}, {"isNormalBuy", true}, {"isPayBuy", true}}));
    // A value that is not a record is replaced by a fresh unclaimed one, while row 1 keeps both of
    // its claims.
    EXPECT_EQ(records["3"], (json{{"id", 3}, {"isNormalBuy", false}, {"isPayBuy", false}}));
}

}  // namespace
