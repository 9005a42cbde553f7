/*
 * Plays stage battles and then claims what their results allow: a doubled reward, the result's
 * chests, the chest for a first loss and a paid continue. The claims depend on what the server
 * stored at the battle's end, so the tests play or start a battle first and then call the claim. A
 * claim uses up what it was based on, and most tests repeat the call to see it refused. Balances
 * are read between the battle and the claim to separate the two grants.
 */
#include "BattleFixture.h"

namespace {

class ResultRewardTest : public BattleFixture {
protected:
    // A first clear of stage 1005, whose first-clear reward is chest 103.
    json ClearWithChest() {
        // Puts the player just before stage 1005, so that the win below is its first clear and
        // brings the chest.
        Store("CurrentStageList", Cleared(4));
        json reply = PlayStage(1005, true, 3);
        EXPECT_EQ(reply["Chests"]["103"], 1) << reply.dump();
        return reply;
    }
    void SetGems(int64_t free, int64_t paid) {
        // The amounts are captured by value, since the function runs after this lambda is made and
        // outlives the call. Each use registers the name again with new amounts, and the run below
        // relies on the latest ones.
        mServer->RegisterCloudFunction("TestGems", [free, paid](server::CloudContext& ctx, const json&) {
            ctx.Player().SetCurrency("FC", free);
            ctx.Player().SetCurrency("PC", paid);
            return server::CloudResult::Nothing();
        });
        Run("TestGems");
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(ResultRewardTest);

TEST_P(ResultRewardTest, TheDoubleGrantsTheStoredResultOnceWhateverTheClientSays) {
    json end = ClearWithChest();
    // Read after the battle, so the result's own grant is already included and the double must add
    // exactly the same amount once more.
    const int64_t gold = Currency("GO"), gems = Currency("FC");
    // The amounts sent are far above the real ones; the checks below compare with the battle's own
    // reply to show they are ignored.
    json reply = Run("GetRewardDouble", {{"getGold", 999999}, {"getFreeCash", 999}, {"getHeart", 50},
                                         {"getCards", {{"2000001", 500}}}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["GetGold"], end["GetGold"]);
    EXPECT_EQ(reply["GetFreeCash"], end["GetFreeCash"]);
    EXPECT_EQ(reply["GetHeart"], end["GetHeart"]);
    EXPECT_EQ(reply["GetCards"], end["GetCards"]);
    EXPECT_EQ(Currency("GO"), gold + end["GetGold"].get<int64_t>());
    EXPECT_EQ(Currency("FC"), gems + end["GetFreeCash"].get<int64_t>());
    EXPECT_TRUE(reply.contains("Achievement") && reply.contains("NewGetCardCount"));
    ExpectRefused("GetRewardDouble", json::object(), GameError::ERR_CHECK_CONDITION);   // a second double

    // The double added a second opening of the result's chest.
    EXPECT_EQ(Refusal("OpenStageChest", {{"stageId", 1005}}), 0);
    // One opening came from the clear and one from the double, so the third call is refused.
    EXPECT_EQ(Refusal("OpenStageChest", {{"stageId", 1005}}), 0);
    ExpectRefused("OpenStageChest", {{"stageId", 1005}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(ResultRewardTest, ThereIsNothingToDoubleWithoutAClearedStageOrReverseResult) {
    ExpectRefused("GetRewardDouble", json::object(), GameError::ERR_CHECK_CONDITION);
    // A lost battle does end with a result, but not one that can be doubled.
    PlayStage(1001, false, 0);
    ExpectRefused("GetRewardDouble", json::object(), GameError::ERR_CHECK_CONDITION);
}

TEST_P(ResultRewardTest, AResultChestOpensOncePerOpeningAndOnlyForItsBattle) {
    ClearWithChest();
    // Another stage, the same number as a reverse battle, and no id at all: none of them may use
    // up the opening, which the call below still needs.
    ExpectRefused("OpenStageChest", {{"stageId", 1004}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("OpenReverseChest", {{"reverseId", 1005}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("OpenStageChest", json::object(), GameError::ERR_CHECK_CONDITION);
    const int64_t gold = Currency("GO");
    // Sent under a fixed call id, so that it can be re-sent below as the same call.
    json reply = Result(Cloud(mPlayer, "OpenStageChest", {{"stageId", 1005}}, "chest-1"));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Chest"]["Id"], 103);
    EXPECT_EQ(Currency("GO"), gold + reply["Chest"]["GetGold"].get<int64_t>());
    EXPECT_TRUE(reply.contains("DailyQuest") && reply.contains("Achievement"));
    // The re-send repeats the first answer and opens nothing. The next line is a new call, and it
    // finds no opening left.
    EXPECT_EQ(Result(Cloud(mPlayer, "OpenStageChest", {{"stageId", 1005}}, "chest-1")), reply);
    ExpectRefused("OpenStageChest", {{"stageId", 1005}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(ResultRewardTest, TheFirstFailChestIsGivenOnceAfterALostStage) {
    ExpectRefused("OpenFirstFailChest", json::object(), GameError::ERR_CHECK_CONDITION);
    // A win does not earn the chest, so the loss that follows still counts as the first.
    PlayStage(1001, true, 3);
    ExpectRefused("OpenFirstFailChest", json::object(), GameError::ERR_CHECK_CONDITION);
    EXPECT_TRUE(PlayStage(1001, false, 0)["FirstFail"]);
    json reply = Run("OpenFirstFailChest");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Chest"]["Id"], DataManager::GameSettings().SuccessiveFailRewardIds.front());
    ExpectRefused("OpenFirstFailChest", json::object(), GameError::ERR_CHECK_CONDITION);
    // Later losses are no longer marked as first and bring no new chest.
    EXPECT_FALSE(PlayStage(1001, false, 0)["FirstFail"]);
    ExpectRefused("OpenFirstFailChest", json::object(), GameError::ERR_CHECK_CONDITION);
}

TEST_P(ResultRewardTest, AContinueCostsItsGemsOncePerStageBattle) {
    // ContinueGameGemValue 30.
    ExpectRefused("ContinueGameWithGem", json::object(), GameError::ERR_CHECK_CONDITION);
    ASSERT_EQ(GameErrorOf(StartStage(1001)), 0);
    // 29 gems in all, one short of the price.
    SetGems(20, 9);
    ExpectRefused("ContinueGameWithGem", json::object(), GameError::ERR_NOT_ENOUGH_GEM);
    // 35 gems: the 20 free ones go first and 10 of the 15 paid ones follow, which leaves 5.
    SetGems(20, 15);
    json reply = Run("ContinueGameWithGem");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["FreeCash"], 0) << "free gems first";
    EXPECT_EQ(reply["PayCash"], 5);
    // Only 5 gems are left, yet the answer is not a shortage: the continue already used is what
    // refuses it.
    ExpectRefused("ContinueGameWithGem", json::object(), GameError::ERR_CHECK_CONDITION);
    EXPECT_EQ(GameErrorOf(EndStage(1001, false, 0)), 0) << "the continued battle still ends once";

    Store("CurrentStageList", Cleared(5));
    ASSERT_EQ(Refusal("StartReverseBattle", {{"reverseId", ReverseOf(1001)}}), 0);
    // More than enough for a continue, so the refusal comes from the kind of battle.
    SetGems(100, 0);
    ExpectRefused("ContinueGameWithGem", json::object(), GameError::ERR_CHECK_CONDITION);   // stages only
}

TEST_P(ResultRewardTest, TheTrialSpeedIsSetOnce) {
    EXPECT_EQ(Statistic("TrialTripleSpeed"), 0);
    EXPECT_EQ(Run("UpdateTrialSpeed"), json::object());
    EXPECT_EQ(Statistic("TrialTripleSpeed"), 1);
    // The second call answers like the first but must write nothing.
    const json before = Snapshot();
    EXPECT_EQ(Run("UpdateTrialSpeed"), json::object());
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
