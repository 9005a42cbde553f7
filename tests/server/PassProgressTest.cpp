// The season pass's steps counted by the quest-progress module over the sample tables: step 1
// "Clear 3 stages" (StageClear), step 2 "Open 2 chests" (OpenChest), step 3 "Use 5 hearts"
// (UseHeart), step 4 "Upgrade cards 2 times" (Upgrade), step 7 "Play the endless wave once".
#include <map>
#include <optional>
#include <string>

#include "BattleFixture.h"
#include "data/DataManager.h"
#include "server/QuestProgress.h"

namespace {

using server::ProgressEvent;

// Drives the progress module in two ways: directly, through the TestCount function registered
// here, and through real game calls such as stage clears and upgrades. Tests put a prepared pass
// record in place with Store, trigger an event, and compare the reply's "ShamanPass" with the
// stored record. PassWith builds those records from mFresh, the one a new player has.
class PassProgressTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        // Counts one event as a game function would and lets AddTo put the changed records into
        // the reply. The event travels as its number, since the arguments are JSON.
        mServer->RegisterCloudFunction("TestCount", [](server::CloudContext& ctx, const json& args) {
            server::QuestProgress progress(ctx.Player());
            progress.Count(static_cast<ProgressEvent>(args["event"].get<int>()), args.value("amount", 1));
            json reply = json::object();
            progress.AddTo(reply);
            return server::CloudResult::Reply(reply);
        });
        // Read before a test changes anything, so it holds the untouched starting record.
        mFresh = UserData("ShamanPassInfo");
    }
    // The fresh record with steps 1..taken's free rewards taken and these progresses.
    json PassWith(int taken, const std::map<std::string, int>& progress = {}) {
        json record = mFresh;
        for (int id = 1; id <= taken; ++id) {
            record[std::to_string(id)]["isNormalBuy"] = true;
            // A taken step gets its full target as progress, so the record looks like one reached
            // by play. Every id up to taken must have a row in the table, because the result of
            // Find is used unchecked.
            record[std::to_string(id)]["progress"] = DataManager::ShamanPasses().Find(id)->Count;
        }
        // Applied last, so a value given here also replaces the full progress of a taken step.
        for (const auto& [step, value] : progress) record[step]["progress"] = value;
        return record;
    }
    json Count(ProgressEvent event, int amount = 1) {
        return Run("TestCount", {{"event", static_cast<int>(event)}, {"amount", amount}});
    }
    int Progress(const std::string& step) { return UserData("ShamanPassInfo")[step]["progress"]; }

    json mFresh;
};
BACKEND_TEST_ON_BOTH_ENGINES(PassProgressTest);

}  // namespace

// The current step is the first one of the table whose free reward is not taken, and only an event
// of its kind moves it. Progress stops at the target, so 1 + 5 clears of step 1 give 3. The reply
// carries the record only if something moved.
TEST_P(PassProgressTest, OnlyTheCurrentStepOfTheTableCountsUpToItsTarget) {
    struct Case {
        const char* what;
        json record;
        ProgressEvent event;
        int amount;
        std::map<std::string, int> expected;   // step -> progress after
        bool answered;                          // the reply carries "ShamanPass"
    };
    // Has an entry "0" that the season's table does not know. It must be passed over, though its
    // free reward is open and its number comes first.
    json staleFirst = mFresh;
    staleFirst["0"] = {{"id", 0}, {"progress", 0}, {"isNormalBuy", false}, {"isPassBuy", false}};
    json damaged = mFresh;
    // Text in place of an object: counting must replace it with a new step record, not fail on it.
    damaged["1"] = "taken";
    json passSideTaken = PassWith(0);
    // Only isNormalBuy moves the pass on; with just the paid side taken, step 1 still counts.
    passSideTaken["1"]["isPassBuy"] = true;
    const Case cases[] = {
        {"a clear moves step 1", PassWith(0), ProgressEvent::StageCleared, 1, {{"1", 1}, {"2", 0}, {"11", 0}}, true},
        {"more than the target is capped at it", PassWith(0, {{"1", 1}}), ProgressEvent::StageCleared, 5,
         {{"1", 3}, {"2", 0}}, true},
        {"a reached target waits for its claim", PassWith(0, {{"1", 3}}), ProgressEvent::StageCleared, 1,
         {{"1", 3}, {"11", 0}}, false},
        {"a later step of the event's kind waits", PassWith(0), ProgressEvent::CardUpgraded, 1, {{"1", 0}, {"4", 0}},
         false},
        {"after the free claim the next step counts", PassWith(1), ProgressEvent::ChestOpened, 1, {{"2", 1}, {"3", 0}},
         true},
        {"the paid side taken leaves the step current", passSideTaken, ProgressEvent::StageCleared, 2, {{"1", 2}}, true},
        {"a step no row of this season has is never current", staleFirst, ProgressEvent::StageCleared, 1,
         {{"0", 0}, {"1", 1}}, true},
        {"a step record that is no record starts afresh", damaged, ProgressEvent::StageCleared, 1, {{"1", 1}}, true},
        {"hearts count on their step", PassWith(2), ProgressEvent::HeartsSpent, 3, {{"3", 3}}, true},
        {"an amount of 0 moves nothing", PassWith(0), ProgressEvent::StageCleared, 0, {{"1", 0}}, false},
        {"every free reward taken: nothing is current", PassWith(30), ProgressEvent::CardsMerged, 1, {{"30", 3}},
         false},
        {"an event no daily quest counts moves no step", PassWith(0), ProgressEvent::PvpPlayed, 1, {{"1", 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole record, so no case builds on the one before.
        Store("ShamanPassInfo", c.record);
        json reply = Count(c.event, c.amount);
        const json stored = UserData("ShamanPassInfo");
        // The stored record is const, so each step listed in a case must exist in it; indexing
        // would not create it.
        for (const auto& [step, progress] : c.expected) EXPECT_EQ(stored[step]["progress"], progress) << "step " << step;
        ASSERT_EQ(reply.contains("ShamanPass"), c.answered);
        if (c.answered) EXPECT_EQ(reply["ShamanPass"], stored) << "the answer is the stored record";
    }
}

// Follows the pass through real calls: three clears fill step 1, a fourth moves nothing, and the
// free claim makes step 2 current. Only then does opening a chest count.
TEST_P(PassProgressTest, StageClearsFillStepOneAndItsClaimMakesTheNextStepCount) {
    for (int clear = 1; clear <= 3; ++clear) {
        SCOPED_TRACE(clear);
        json reply = PlayStage(StageId(clear), true, 3);
        ASSERT_TRUE(reply.contains("ShamanPass"));
        EXPECT_EQ(reply["ShamanPass"]["1"]["progress"], clear);
    }
    EXPECT_FALSE(PlayStage(StageId(4), true, 3).contains("ShamanPass")) << "at its target, the step waits";
    EXPECT_EQ(Progress("1"), 3);
    // Step 2 cannot be claimed while step 1, though full, is still unclaimed.
    ExpectRefused("GetShamanPassItem", {{"passId", 2}, {"isPass", false}}, GameError::ERR_CHECK_CONDITION);

    json claimed = Run("GetShamanPassItem", {{"passId", 1}, {"isPass", false}});
    ASSERT_EQ(GameErrorOf(claimed), 0) << claimed.dump();
    EXPECT_TRUE(claimed["ShamanPass"]["1"]["isNormalBuy"]);
    EXPECT_EQ(claimed["ShamanPass"], UserData("ShamanPassInfo"));
    // Before its target, step 2 is refused and nothing is written.
    ExpectRefused("GetShamanPassItem", {{"passId", 2}, {"isPass", false}}, GameError::ERR_CHECK_CONDITION);

    // Step 2 counts chests from now on: today's free chest of the daily summon is one.
    json chest = Run("OpenFreeChest");
    ASSERT_EQ(GameErrorOf(chest), 0) << chest.dump();
    EXPECT_EQ(chest["ShamanPass"]["2"]["progress"], 1);
    // The chest moved step 2 alone; the claimed step keeps its 3.
    EXPECT_EQ(Progress("1"), 3);
}

TEST_P(PassProgressTest, TheEndlessWaveEndAnswersThePassItsStartMoved) {
    // Steps 1-6 taken: step 7 is "Play the endless wave once"; the start answers no pass record.
    Store("ShamanPassInfo", PassWith(6));
    // Raises the player to the level the settings ask for, so the start is not refused.
    SetStatistic("PlayerLevel", DataManager::GameSettings().InfiniteWaveOpenLevel);
    json started = Run("StartInfiniteWaveBattle");
    ASSERT_EQ(GameErrorOf(started), 0) << started.dump();
    // The start has already moved the step, so it is read from storage here; the end's reply must
    // then bring it to the client.
    EXPECT_EQ(Progress("7"), 1);
    // The clock has not moved since the start, and wave 1 is the highest that no elapsed time
    // allows: 1 + 0.
    json ended = Run("EndInfiniteWaveBattle", {{"wave", 1}});
    ASSERT_EQ(GameErrorOf(ended), 0) << ended.dump();
    EXPECT_EQ(ended["ShamanPass"]["7"]["progress"], 1);
}

TEST_P(PassProgressTest, AnUpgradeAnswersTheStepItMoved) {
    // With steps 1 to 3 taken, step 4, the upgrade step, is the current one.
    Store("ShamanPassInfo", PassWith(3));
    const int card = UserData("Deck")["0"][0];
    json cards = UserData("CardData");
    // Plenty of pieces here and of gold below, so the upgrade cannot fail for lack of either.
    cards[std::to_string(card)]["CardPiece"] = 1000;
    Store("CardData", cards);
    SetCurrency("GO", 1'000'000);
    json upgraded = Run("Upgrade", {{"cardId", card}, {"count", 1}});
    ASSERT_EQ(GameErrorOf(upgraded), 0) << upgraded.dump();
    EXPECT_EQ(upgraded["ShamanPass"]["4"]["progress"], 1);
    EXPECT_EQ(Progress("4"), 1);
}
