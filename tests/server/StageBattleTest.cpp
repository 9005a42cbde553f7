/*
 * Plays battles through the backend's cloud calls and checks each reply against the player data
 * left behind. A test seeds records, items or statistics, opens a battle with a start call and
 * closes it with the end call of the same mode. The two calls are tied together by the
 * CurrentBattle entry: a start writes it, replacing one already there, and an accepted end removes
 * it, so a second end finds nothing to close. Expected amounts are worked out from the table rows
 * quoted in the tests, so a change to those rows changes the numbers here.
 */
#include "BattleFixture.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, which the
// macro below registers.
class StageBattleTest : public BattleFixture {};
BACKEND_TEST_ON_BOTH_ENGINES(StageBattleTest);

TEST_P(StageBattleTest, AStartOpensTheBattleAndANewStartReplacesIt) {
    ASSERT_EQ(GameErrorOf(StartStage(1001)), 0);
    EXPECT_EQ(UserData("CurrentBattle")["mode"], 1);
    EXPECT_EQ(UserData("CurrentBattle")["id"], 1001);
    EXPECT_EQ(UserData("CurrentBattle")["startedAt"], kNoon);
    // Stage 1 is recorded as cleared so that stage 2 can be started. The battle on 1001 is still
    // open here, which is what the next start has to replace.
    Store("CurrentStageList", Cleared(1));
    ASSERT_EQ(GameErrorOf(StartStage(1002)), 0);
    EXPECT_EQ(UserData("CurrentBattle")["id"], 1002);
    EXPECT_EQ(Refusal("EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 3}}), GameError::ERR_CHECK_CONDITION)
        << "the replaced battle cannot be ended";
}

TEST_P(StageBattleTest, AStartAlwaysCarriesTheDailyQuests) {
    json reply = StartStage(1001);
    // The right side is read after the call, so the reply must show the quests as stored once the
    // start has done its work.
    EXPECT_EQ(reply["DailyQuest"], UserData("DailyQuest"));
    // With no itemList in the body the reply leaves the item map out instead of sending an
    // unchanged one.
    EXPECT_FALSE(reply.contains("StageItem"));
}

TEST_P(StageBattleTest, ItemsMustBeItemRowsForTheMode) {
    Store("StageItem", {{"1", 2}, {"4", 1}, {"77", 5}});   // 1: stage item; 4: reverse item; 77: no row
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", {4}}}, GameError::ERR_CHECK_CONDITION);
    // Five of item 77 are held, so this refusal comes from the missing table row and not from a
    // lack of stock.
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", {77}}}, GameError::ERR_CHECK_CONDITION);
    // Two of item 1 are held, enough for both entries; it is the repetition that is refused.
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", {1, 1}}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", "1"}}, GameError::ERR_CHECK_CONDITION);
    json reply = Run("StartStageBattle", {{"stageId", 1001}, {"itemList", {1}}});
    // The start itself uses up the item: 2 held, 1 taken, 1 left. The refused starts above took
    // nothing.
    EXPECT_EQ(reply["StageItem"]["1"], 1);
    EXPECT_EQ(UserData("CurrentBattle")["items"], (json{1}));
}

TEST_P(StageBattleTest, AClearGrantsTheTablesAmountsWhateverTheBodySays) {
    // Stage 1001: 25-50 gold, 11 experience, first clear 5 gems, reward group 1.
    const int64_t gold = Currency("GO"), gems = Currency("FC");
    ASSERT_EQ(GameErrorOf(StartStage(1001)), 0);
    // The extra members claim amounts in two spellings. The checks below hold only if the server
    // ignores both and pays from its tables.
    json reply = Run("EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 3}, {"getGold", 99999},
                                   {"GetGold", 99999}, {"getFreeCash", 999}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    const int64_t gotGold = reply["GetGold"];
    EXPECT_GE(gotGold, 25);
    // The ceiling is 80: at most 50 from the stage's range plus at most 30 from the reward group.
    EXPECT_LE(gotGold, 50 + 30) << "the range's draw and at most the group's gold drop";
    EXPECT_GE(reply["GetFreeCash"].get<int64_t>(), 5) << "the first-clear gems";
    // The draw is random, so the new balance is checked against the amount the reply reports and
    // not against a fixed number.
    EXPECT_EQ(reply["Gold"], gold + gotGold);
    EXPECT_EQ(reply["FreeCash"], gems + reply["GetFreeCash"].get<int64_t>());
    EXPECT_EQ(Currency("GO"), reply["Gold"]);
    EXPECT_EQ(reply["Exp"], 11);
    EXPECT_EQ(reply["Level"], 1);
    EXPECT_FALSE(reply["IsLevelUp"]);
    // The earlier best for this stage is 0 stars, so a clear with 3 earns the full 3 talismans.
    EXPECT_EQ(reply["GetTalismanCount"], 3);
    EXPECT_EQ(reply["TalismanCount"], 3);
    EXPECT_EQ(reply["Stages"]["1001"], (json{{"stageNum", 1}, {"level", 0}, {"tryCount", 1}, {"starCount", 3}}));
    EXPECT_EQ(reply["Stages"], UserData("CurrentStageList")) << "the whole record map, which the game replaces";
    // Only the presence of these members is checked, since several depend on chance or on state
    // this test does not fix.
    for (const char* member : {"GetHeart", "GetCards", "Cards", "Chests", "FailGift", "FirstFail", "NewGetCardCount",
                               "Achievement", "GrowQuest", "Heart"})
        EXPECT_TRUE(reply.contains(member)) << member;
    EXPECT_EQ(reply["GrowQuest"]["101"]["Point"], 1) << "the furthest Easy stage, judged at the end";
    EXPECT_FALSE(UserData("CurrentBattle").is_object()) << "the end closed the battle";
}

TEST_P(StageBattleTest, EveryRefusedEndWritesNothing) {
    // Each row spoils an otherwise valid end: stars above the range, a clear without stars, a loss
    // with stars, clear as text, clear missing, the id as text, a stage other than the open one,
    // and negative stars.
    const json bodies[] = {
        {{"stageId", 1001}, {"clear", true}, {"starCount", 9}},
        {{"stageId", 1001}, {"clear", true}, {"starCount", 0}},
        {{"stageId", 1001}, {"clear", false}, {"starCount", 2}},
        {{"stageId", 1001}, {"clear", "yes"}, {"starCount", 3}},
        {{"stageId", 1001}, {"starCount", 3}},
        {{"stageId", "1001"}, {"clear", true}, {"starCount", 3}},
        {{"stageId", 1002}, {"clear", true}, {"starCount", 3}},
        {{"stageId", 1001}, {"clear", true}, {"starCount", -1}},
    };
    ExpectRefused("EndBattle", bodies[0], GameError::ERR_CHECK_CONDITION);   // no battle open at all
    ASSERT_EQ(GameErrorOf(StartStage(1001)), 0);
    // The battle on 1001 is open now, so each refusal is owed to the body and not to a missing
    // battle.
    for (const json& body : bodies) ExpectRefused("EndBattle", body, GameError::ERR_CHECK_CONDITION);
    ASSERT_EQ(GameErrorOf(EndStage(1001, true, 2)), 0) << "the battle stayed open through the refusals";
    // This body is well formed and matches the stage just ended; it is refused because the
    // accepted end closed the battle.
    ExpectRefused("EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 2}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(StageBattleTest, AReSentEndIsAnsweredFromTheReplyCacheAndGrantsOnce) {
    ASSERT_EQ(GameErrorOf(StartStage(1001)), 0);
    const json body = {{"stageId", 1001}, {"clear", true}, {"starCount", 3}};
    json first = Result(Cloud(mPlayer, "EndBattle", body, "end-1"));
    // Read after the first end, so any difference below could come only from the repeated call.
    const int64_t gold = Currency("GO");
    json again = Result(Cloud(mPlayer, "EndBattle", body, "end-1"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(Currency("GO"), gold);
    // A new call id for the same end is a second end.
    EXPECT_EQ(GameErrorOf(Result(Cloud(mPlayer, "EndBattle", body, "end-2"))), GameError::ERR_CHECK_CONDITION);
}

TEST_P(StageBattleTest, TalismansAreTheRiseOfTheBestStarsAndTheFirstClearRewardComesOnce) {
    Store("CurrentStageList", Cleared(4));
    json first = PlayStage(1005, true, 1);   // first clear: chest 103
    // Best stars go 0 to 1 here, then 1 to 3, then stay at 3 when a 2 follows, which gives rises
    // of 1, 2 and 0.
    EXPECT_EQ(first["GetTalismanCount"], 1);
    EXPECT_EQ(first["Chests"]["103"], 1);
    json better = PlayStage(1005, true, 3);
    EXPECT_EQ(better["GetTalismanCount"], 2);
    EXPECT_EQ(better["TalismanCount"], 3);
    // value() reads a missing key as 0, so the check passes whether the chest is absent or listed
    // with no count.
    EXPECT_EQ(better["Chests"].value("103", 0), 0) << "only the first clear gives the first-clear chest";
    json worse = PlayStage(1005, true, 2);
    EXPECT_EQ(worse["GetTalismanCount"], 0);
    EXPECT_EQ(worse["Stages"]["1005"]["starCount"], 3);
    // A play that does not beat the best still counts as a try, while the stored stars stay at the
    // best.
    EXPECT_EQ(worse["Stages"]["1005"]["tryCount"], 3);
}

TEST_P(StageBattleTest, ExperienceRaisesTheLevelByTheStatRows) {
    // Level 1 needs 100, level 2 needs 200; stage 1001 gives 11.
    struct Case {
        int64_t exp;
        bool levelUp;
        int64_t expAfter, levelAfter;
    };
    // 89 + 11 is exactly 100, which already raises the level and leaves 0. 295 + 11 = 306 pays for
    // level 1 (100) and level 2 (200) in one clear, leaving 6 at level 3.
    const Case cases[] = {{0, false, 11, 1}, {89, true, 0, 2}, {95, true, 6, 2}, {295, true, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        // Both statistics are set again for each case, because the clear before it changed them.
        SetStatistic("PlayerLevel", 1);
        SetStatistic("PlayerExp", c.exp);
        json reply = PlayStage(1001, true, 3);
        EXPECT_EQ(reply["IsLevelUp"], c.levelUp);
        EXPECT_EQ(reply["Exp"], c.expAfter);
        EXPECT_EQ(reply["Level"], c.levelAfter);
        EXPECT_EQ(Statistic("PlayerLevel"), c.levelAfter);
    }
}

TEST_P(StageBattleTest, ALossCountsATryAndOffersTheFailGiftAfterEnoughLossesInARow) {
    // FailGiftChestCondition is 3.
    json first = PlayStage(1001, false, 0);
    EXPECT_EQ(first["GetGold"], 0);
    EXPECT_EQ(first["Stages"]["1001"]["tryCount"], 1);
    EXPECT_EQ(first["Stages"]["1001"]["starCount"], 0);
    EXPECT_TRUE(first["FirstFail"]);
    EXPECT_FALSE(first["FailGift"]);
    // Second loss in a row, still one short of the gift.
    EXPECT_FALSE(PlayStage(1001, false, 0)["FailGift"]);
    json third = PlayStage(1001, false, 0);
    EXPECT_TRUE(third["FailGift"]);
    EXPECT_FALSE(UserData("HiddenStore")["Stage"]["IsBuy"]);
    // The clock has not moved since noon, so the offer's time is exactly one day after kNoon.
    EXPECT_EQ(UserData("HiddenStore")["Stage"]["Time"], server::FormatIsoUtc(kNoon + kDay));
    EXPECT_FALSE(PlayStage(1001, false, 0)["FailGift"]) << "the count starts again";
    PlayStage(1001, true, 3);
    EXPECT_FALSE(PlayStage(1001, false, 0)["FailGift"]);
    // After the gift the run is 1, the clear sets it to 0, and these two losses make 2. Were the
    // clear not to reset it, this loss would be the third and would bring the gift.
    EXPECT_FALSE(PlayStage(1001, false, 0)["FailGift"]) << "a clear ends the run of losses";
}

TEST_P(StageBattleTest, AReverseBattleOpensByTheReverseRules) {
    const int easyReverse1 = ReverseOf(1001), easyReverse2 = ReverseOf(1002), normalReverse1 = ReverseOf(2001);
    // Reverse mode opens with Easy stage 5 cleared.
    ExpectRefused("StartReverseBattle", {{"reverseId", easyReverse1}}, GameError::ERR_NOT_AVAILABLE_YET);
    Store("TutorialNum", 7);
    EXPECT_EQ(Refusal("StartReverseBattle", {{"reverseId", easyReverse1}}), 0) << "the lobby tutorial's reverse battle";
    // Moving the tutorial on takes its exception away, so the cases below are decided by the
    // records alone.
    Store("TutorialNum", 9);
    Store("CurrentStageList", Cleared(5));
    struct Case {
        const char* what;
        json reverseRecords;
        int reverseId;
        int error;
    };
    const json easyFirstChapter = {{std::to_string(easyReverse1), {{"stageNum", 1}, {"starCount", 2}, {"level", 0}}}};
    // Twenty-six records carry the furthest Easy reverse row into chapter 2, which is what the
    // last case needs.
    json easyIntoChapter2 = json::object();
    for (int n = 1; n <= 26; ++n)
        easyIntoChapter2[std::to_string(ReverseOf(StageId(n)))] = {{"stageNum", n}, {"starCount", 1}, {"level", 0}};
    const Case cases[] = {
        {"no such row", json::object(), 999999, GameError::ERR_CHECK_PLAY_STAGE},
        {"the first Easy row", json::object(), easyReverse1, 0},
        {"Easy 2 before Easy 1", json::object(), easyReverse2, GameError::ERR_CHECK_PLAY_STAGE},
        {"Easy 2 after Easy 1", easyFirstChapter, easyReverse2, 0},
        {"Normal 1 with Easy still in chapter 1", easyFirstChapter, normalReverse1, GameError::ERR_CHECK_PLAY_STAGE},
        {"Normal 1 once Easy reached chapter 2", easyIntoChapter2, normalReverse1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reverse records are replaced for each case, but a battle opened by an accepted case
        // stays open; the later starts show that it does not stand in their way.
        Store("CurrentReverseList", c.reverseRecords);
        if (c.error) ExpectRefused("StartReverseBattle", {{"reverseId", c.reverseId}}, c.error);
        else EXPECT_EQ(Refusal("StartReverseBattle", {{"reverseId", c.reverseId}}), 0);
    }
}

TEST_P(StageBattleTest, AReverseBattleEndsLikeAStageOnTheReverseRecords) {
    Store("CurrentStageList", Cleared(5));
    const int reverse = ReverseOf(1001);
    // Both items are held, so item 1 is refused below for its mode and not for its count.
    Store("StageItem", {{"4", 1}, {"1", 1}});
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse}, {"itemList", {1}}}, GameError::ERR_CHECK_CONDITION);
    ASSERT_EQ(Refusal("StartReverseBattle", {{"reverseId", reverse}, {"itemList", {4}}}), 0);
    // The id is the stage this reverse row belongs to, yet a reverse battle cannot be closed
    // through the stage call.
    ExpectRefused("EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 3}}, GameError::ERR_CHECK_CONDITION);
    json reply = Run("EndReverseBattle", {{"reverseId", reverse}, {"clear", true}, {"starCount", 2}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // Stages carries the reverse record map here, under the same member name the stage call uses
    // for its own.
    EXPECT_EQ(reply["Stages"], UserData("CurrentReverseList"));
    EXPECT_EQ(reply["Stages"][std::to_string(reverse)]["starCount"], 2);
    EXPECT_FALSE(reply["FirstFail"]);
    ExpectRefused("EndReverseBattle", {{"reverseId", reverse}, {"clear", true}, {"starCount", 2}},
                  GameError::ERR_CHECK_CONDITION);
}

TEST_P(StageBattleTest, AnEndWhoseRowTheTablesLackIsRefusedAndLogged) {
    engine::LogCapture log;
    // The battle is written straight into the player data, because a start would refuse an id
    // without a row.
    Store("CurrentBattle", {{"mode", 1}, {"id", 999999}, {"items", json::array()}, {"startedAt", kNoon}, {"continued", false}});
    // Id, clear flag and stars all agree with the open battle, which leaves the missing row as the
    // only ground for refusal.
    ExpectRefused("EndBattle", {{"stageId", 999999}, {"clear", true}, {"starCount", 3}}, GameError::ERR_CHECK_CONDITION);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "999999"));
}

}  // namespace
