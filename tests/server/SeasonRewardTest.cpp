/*
 * Moves the test clock over weekly resets and checks what the closing ranks earn and how the
 * rewards are claimed. A test sets statistics in mid-season, jumps to two hours after a reset and
 * then reads the pending rewards from the user data. The next call after the jump settles the
 * season, so no test triggers it by hand. Versus and wave rewards follow the same path but are
 * recorded differently: a claimed versus reward is removed, while a wave reward stays and is
 * marked as taken.
 */
#include <string>

#include "BattleFixture.h"
#include "server/PvpBots.h"

namespace {

// Monday 00:00 UTC, a weekly reset of "PVP" and "InfiniteWave".
constexpr int64_t kMonday = 1773619200;   // 2026-03-16
constexpr int64_t kWeek = 7 * 24 * 3600;

class SeasonRewardTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        // Three days into the week, so statistics set by a test belong to the season that ends at
        // the next Monday.
        mClock->Set(kMonday + 3 * 24 * 3600);
        // The bots share the versus ranking, so a player has to score above them to reach the
        // first ranks.
        mServer->Administer(server::EnsurePvpBots);
        // Sets a statistic directly, which saves playing battles to reach a rank.
        mServer->RegisterCloudFunction("TestSetStatistic", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetStatistic(args["name"].get<std::string>(), args["value"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
    }
    void SetStatisticOf(const Player& player, const std::string& name, int64_t value) {
        Result(Cloud(player, "TestSetStatistic", {{"name", name}, {"value", value}}));
    }
    // The user data the login's combined read answers, as JSON.
    json LoginUserData(const Player& player, const std::string& key) {
        // Reads through the same combined call the game makes at login, for whichever player is
        // given.
        json reply = Call(player, "Combine", {{"InfoRequestParameters", {{"GetUserData", true}}}});
        json data = reply["data"]["InfoResultPayload"]["UserData"];
        // The value is JSON kept as text inside the reply, so it is parsed a second time. A
        // missing key gives null.
        return data.contains(key) ? json::parse(data[key]["Value"].get<std::string>()) : json(nullptr);
    }
    int64_t CurrencyOf(const Player& player, const std::string& code) {
        json reply = Call(player, "Combine", {{"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}});
        return reply["data"]["InfoResultPayload"]["UserVirtualCurrency"][code];
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(SeasonRewardTest);

TEST_P(SeasonRewardTest, TheSeasonsEndRewardsTheRanksOfTheSettingsRows) {
    // Above every bot: ranks 1 and 2; a player who played nothing gets nothing.
    const Player second = Guest("device-2"), idle = Guest("device-3");
    // Gives the player the starting records; the zero rewards expected for the idle player below
    // come from here.
    Result(Cloud(second, "InitializedUser"));
    Result(Cloud(idle, "InitializedUser"));
    SetStatisticOf(mPlayer, "PVP", 5000);
    SetStatisticOf(second, "PVP", 4000);
    SetStatisticOf(idle, "PVP", 0);
    SetStatisticOf(mPlayer, "InfiniteWave", 30);
    // The order is reversed from the versus ranking, so a mix-up of the two rankings would show in
    // the rewards.
    SetStatisticOf(second, "InfiniteWave", 40);

    mClock->Set(kMonday + kWeek + 2 * 3600);
    // The first call after the reset, the login's combined read, already carries the reward.
    EXPECT_EQ(LoginUserData(mPlayer, "PVPRankReward"), (json{{"GemCount", 500}, {"BellCount", 100}}));
    EXPECT_EQ(LoginUserData(second, "PVPRankReward"), (json{{"GemCount", 300}, {"BellCount", 60}}));
    EXPECT_EQ(LoginUserData(idle, "PVPRankReward"), (json{{"GemCount", 0}, {"BellCount", 0}})) << "as set up";
    // 40 waves beat 30, so this player gets the first rank's 1000 and the other the second rank's
    // 500.
    EXPECT_EQ(LoginUserData(second, "InfiniteWaveRankReward"), (json{{"isGet", false}, {"count", 1000}}));
    EXPECT_EQ(LoginUserData(mPlayer, "InfiniteWaveRankReward"), (json{{"isGet", false}, {"count", 500}}));
    EXPECT_EQ(LoginUserData(idle, "InfiniteWaveRankReward"), (json{{"isGet", false}, {"count", 0}}));
}

TEST_P(SeasonRewardTest, AClaimGrantsOnceAndAReSentClaimIsAnsweredTheSame) {
    SetStatisticOf(mPlayer, "PVP", 5000);
    SetStatisticOf(mPlayer, "InfiniteWave", 30);
    mClock->Set(kMonday + kWeek + 2 * 3600);
    // Read after the reset and before the claim: the reward is pending by now but not yet in the
    // balances.
    const int64_t gems = CurrencyOf(mPlayer, "FC"), bells = CurrencyOf(mPlayer, "HB");

    // The claim answers the new totals, not the amounts added.
    const json claim = Result(Cloud(mPlayer, "GetInitPVPResultReward", json::object(), "claim-1"));
    EXPECT_EQ(claim, (json{{"FreeCash", gems + 500}, {"Bell", bells + 100}}));
    // The same call id gets the kept answer. The next line is a new call that finds nothing
    // pending, and its totals match because nothing was added.
    EXPECT_EQ(Result(Cloud(mPlayer, "GetInitPVPResultReward", json::object(), "claim-1")), claim);
    EXPECT_EQ(Run("GetInitPVPResultReward"), claim) << "nothing pending: the totals only";
    EXPECT_TRUE(UserData("PVPRankReward").is_null());

    const json wave = Result(Cloud(mPlayer, "GetInfiniteWaveResultReward", json::object(), "claim-2"));
    // The total includes the 500 gems of the versus claim above. The wave reward is 1000 because
    // nobody else played, which makes 30 waves the first rank.
    EXPECT_EQ(wave, (json{{"FreeCash", gems + 500 + 1000}}));
    EXPECT_EQ(Result(Cloud(mPlayer, "GetInfiniteWaveResultReward", json::object(), "claim-2")), wave);
    EXPECT_EQ(Run("GetInfiniteWaveResultReward"), wave);
    // The record stays with its count, so isGet is what prevents a second grant.
    EXPECT_EQ(UserData("InfiniteWaveRankReward"), (json{{"isGet", true}, {"count", 1000}}));
    // Three wave calls and three versus calls together added each reward once: 500 + 1000.
    EXPECT_EQ(CurrencyOf(mPlayer, "FC"), gems + 1500);
    EXPECT_EQ(CurrencyOf(mPlayer, "HB"), bells + 100);
}

TEST_P(SeasonRewardTest, UnclaimedSeasonsAddUpAndAClaimedOneStartsAgain) {
    SetStatisticOf(mPlayer, "PVP", 5000);
    SetStatisticOf(mPlayer, "InfiniteWave", 30);
    mClock->Set(kMonday + kWeek + 2 * 3600);
    Run("GetInfiniteWaveResultReward");   // this season's wave reward claimed, the versus one not
    // The reset started a new season, so the scores are set again for the player to be ranked in
    // it.
    SetStatisticOf(mPlayer, "PVP", 5000);
    SetStatisticOf(mPlayer, "InfiniteWave", 30);
    mClock->Set(kMonday + 2 * kWeek + 2 * 3600);
    // Two unclaimed seasons add up: 2 x 500 gems and 2 x 100 bells.
    EXPECT_EQ(UserData("PVPRankReward"), (json{{"GemCount", 1000}, {"BellCount", 200}}));
    // The first season's 1000 was claimed, so the count starts again and does not reach 2000, and
    // isGet goes back to false.
    EXPECT_EQ(UserData("InfiniteWaveRankReward"), (json{{"isGet", false}, {"count", 1000}}));
    // A week nobody played rewards nobody, and the same season is never rewarded twice.
    mClock->Set(kMonday + 3 * kWeek + 2 * 3600);
    EXPECT_EQ(UserData("PVPRankReward"), (json{{"GemCount", 1000}, {"BellCount", 200}}));
}

TEST_P(SeasonRewardTest, AnUnreadablePendingRewardIsReplacedNotAddedTo) {
    // Stored as raw text that does not parse, so the failure comes when the reward is read.
    SetUserData("PVPRankReward", "{not json");
    // This one parses, but both fields have the wrong type, which a check for valid JSON alone
    // would miss.
    SetUserData("InfiniteWaveRankReward", R"({"isGet": 3, "count": "x"})");
    SetStatisticOf(mPlayer, "PVP", 5000);
    SetStatisticOf(mPlayer, "InfiniteWave", 30);
    mClock->Set(kMonday + kWeek + 2 * 3600);
    // The season's reward stands by itself: the broken record neither adds to it nor stops it from
    // being given.
    EXPECT_EQ(UserData("PVPRankReward"), (json{{"GemCount", 500}, {"BellCount", 100}}));
    EXPECT_EQ(UserData("InfiniteWaveRankReward"), (json{{"isGet", false}, {"count", 1000}}));
}

}  // namespace
