// The lobby's own chests and hidden offers on the backend.
#include <gtest/gtest.h>

#include "GameFunctionFixture.h"
#include "server/Clock.h"

namespace {

// Each test puts the player's saved data in place with Store, then calls a cloud function. Run
// gives the whole reply, Refusal just its error number, which is 0 when the call succeeds and has
// taken effect, and Snapshot lets a test show that nothing was written.
class LobbyEntryFunctionsTest : public GameFunctionFixture {
protected:
    // An Easy stage record of `row` (its stage number from the table).
    static json Record(int stageNum, int level = 0) {
        // Level 0 is Easy and 1 is Normal. The tries and stars are fixed, as these tests vary only
        // the stage and the level.
        return {{"stageNum", stageNum}, {"tryCount", 1}, {"starCount", 3}, {"level", level}};
    }
    // Builds an offer exactly as it is stored, with its end as UTC text, so replies can be
    // compared whole.
    static json Offer(int64_t end, bool bought = false) { return {{"Time", server::FormatIsoUtc(end)}, {"IsBuy", bought}}; }
    // How long an opened or restored offer is expected to run: 172800 seconds from the current
    // time.
    static constexpr int64_t kOfferSeconds = 48 * 3600;
};
BACKEND_TEST_ON_BOTH_ENGINES(LobbyEntryFunctionsTest);

}  // namespace

TEST_P(LobbyEntryFunctionsTest, TheGiftOpensAtTutorialStepThreeOnceAndMovesTheStepOn) {
    Store("TutorialNum", 2);
    // One step too early is refused as an unmet condition. After the gift is taken the step is 4,
    // and the error below then says the gift was already had.
    EXPECT_EQ(Refusal("OpenCreateGiftChest"), GameError::ERR_CHECK_CONDITION);
    Store("TutorialNum", 3);
    json reply = Run("OpenCreateGiftChest");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Chest"]["Id"], 111);
    EXPECT_EQ(reply["Tutorial"], 4);
    EXPECT_TRUE(reply.contains("DailyQuest") && reply.contains("Achievement"));
    EXPECT_EQ(UserData("TutorialNum"), 4);
    EXPECT_EQ(Refusal("OpenCreateGiftChest"), GameError::ERR_ALREADY_GOT_GIFT);
}

TEST_P(LobbyEntryFunctionsTest, TheStarChestTakesTheTalismansItNeeds) {
    // One short of the ten a chest costs. The snapshots around the refusal show that the nine are
    // kept.
    Store("TalismanCount", 9);
    const json before = Snapshot();
    EXPECT_EQ(Refusal("OpenStarChest"), GameError::ERR_NOT_ENOUGH_POINT);
    EXPECT_EQ(Snapshot(), before);
    // Exactly ten leaves 0, and thirteen leaves 3, which shows that the price is subtracted and
    // the count not just cleared.
    for (int held : {10, 13}) {
        Store("TalismanCount", held);
        json reply = Run("OpenStarChest");
        ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
        EXPECT_EQ(reply["Chest"]["Id"], 101);
        EXPECT_EQ(reply["TalismanCount"], held - 10);
        EXPECT_EQ(UserData("TalismanCount"), held - 10);
    }
}

TEST_P(LobbyEntryFunctionsTest, TheBeginnerOfferOpensOnceAfterAnEasyReverseRecord) {
    // With no reverse records at all the condition fails as well.
    EXPECT_EQ(Refusal("UpdateBeginnerPackage"), GameError::ERR_CHECK_CONDITION);
    Store("CurrentReverseList", {{"12001", Record(1, 1)}});  // a Normal record is not enough
    EXPECT_EQ(Refusal("UpdateBeginnerPackage"), GameError::ERR_CHECK_CONDITION);
    Store("CurrentReverseList", {{"11001", Record(1)}});
    json reply = Run("UpdateBeginnerPackage");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // The end is counted from kNoon, the time the fixture's clock shows during the test.
    EXPECT_EQ(reply["HiddenStore"]["BeginnerPackage"], Offer(kNoon + kOfferSeconds));
    EXPECT_EQ(UserData("HiddenStore"), reply["HiddenStore"]);
    // The offer was only opened, not bought, yet a second opening answers with the same error as a
    // purchase.
    EXPECT_EQ(Refusal("UpdateBeginnerPackage"), GameError::ERR_ALREADY_BUY);
}

TEST_P(LobbyEntryFunctionsTest, ASuperValueOfferNeedsItsNumberAndTheTutorialsEnd) {
    Store("TutorialNum", 5);
    EXPECT_EQ(Refusal("UpdateSuperValuePackage", {{"value", 1}}), GameError::ERR_CHECK_CONDITION);
    // Step 6 is the first that passes. The bodies below are a missing number, a number sent as
    // text and numbers that are not due; they run before the valid call, so no open offer can
    // influence them.
    Store("TutorialNum", 6);
    // Before the series only the first is due.
    for (const json& body : {json::object(), json{{"value", "1"}}, json{{"value", 0}}, json{{"value", 2}}, json{{"value", 4}}})
        EXPECT_EQ(Refusal("UpdateSuperValuePackage", body), GameError::ERR_CHECK_CONDITION) << body.dump();
    json reply = Run("UpdateSuperValuePackage", {{"value", 1}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_TRUE(reply["HiddenStore"].contains("Super Value Package 1"));
    // A repeat answers the same offers and moves no end.
    EXPECT_EQ(Run("UpdateSuperValuePackage", {{"value", 1}}), reply);
}

TEST_P(LobbyEntryFunctionsTest, AChapterOfferOpensOnlyWhenTheStoredRecordsEarnIt) {
    // The player has reached chapter 3, so chapter 2 counts as cleared while chapter 3 itself does
    // not.
    Store("CurrentStageList", {{"1001", Record(1)}, {"1060", Record(60)}, {"2010", Record(10, 1)}});  // chapter 3
    struct Case {
        const char* key;
        int error;
    };
    // The order matters: the last case repeats the one before it, which really opens the offer,
    // and so must find it already there.
    const Case cases[] = {{"Stage 3 Clear Package", GameError::ERR_CHECK_CONDITION},
                          {"Reverse 1 Clear Package", GameError::ERR_CHECK_CONDITION},
                          {"Stage 6 Clear Package", GameError::ERR_CHECK_CONDITION},
                          {"Super Value Package 1", GameError::ERR_CHECK_CONDITION},  // not a chapter package
                          {"No Such Package", GameError::ERR_CHECK_CONDITION},
                          {"Stage 2 Clear Package", 0},
                          {"Stage 2 Clear Package", GameError::ERR_ALREADY_BUY}};
    for (const auto& c : cases) EXPECT_EQ(Refusal("UpdateChapterPackages", {{"keyName", c.key}}), c.error) << c.key;
    // A number instead of a name is refused, not converted to a chapter.
    EXPECT_EQ(Refusal("UpdateChapterPackages", {{"keyName", 2}}), GameError::ERR_CHECK_CONDITION);
    // The same reverse package was refused above while no reverse record existed. A record on
    // stage 30 means chapter 1 is done.
    Store("CurrentReverseList", {{"11030", Record(30)}});  // played on stage 30: chapter 2
    EXPECT_EQ(Refusal("UpdateChapterPackages", {{"keyName", "Reverse 1 Clear Package"}}), 0);
    EXPECT_TRUE(UserData("HiddenStore").contains("Reverse 1 Clear Package"));
}

TEST_P(LobbyEntryFunctionsTest, OnlyAnUnboughtOfferThatIsOverIsRestored) {
    // One offer ended a minute ago unbought, one has a minute left, and one ended but was bought.
    // Only the first may come back.
    Store("HiddenStore", {{"Over", Offer(kNoon - 60)}, {"Running", Offer(kNoon + 60)}, {"Bought", Offer(kNoon - 60, true)}});
    EXPECT_EQ(Refusal("RestoreHiddenPackage", {{"keyName", "Running"}}), GameError::ERR_CHECK_CONDITION);
    EXPECT_EQ(Refusal("RestoreHiddenPackage", {{"keyName", "Bought"}}), GameError::ERR_ALREADY_BUY);
    EXPECT_EQ(Refusal("RestoreHiddenPackage", {{"keyName", "Unknown"}}), GameError::ERR_CHECK_CONDITION);
    // Without a keyName the answer is the same as for an unknown one.
    EXPECT_EQ(Refusal("RestoreHiddenPackage"), GameError::ERR_CHECK_CONDITION);
    json reply = Run("RestoreHiddenPackage", {{"keyName", "Over"}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // The restored offer gets a full new term from now, not from its old end, and the running one
    // keeps its end.
    EXPECT_EQ(reply["HiddenStore"]["Over"], Offer(kNoon + kOfferSeconds));
    EXPECT_EQ(reply["HiddenStore"]["Running"], Offer(kNoon + 60));
}

TEST_P(LobbyEntryFunctionsTest, EveryRefusalWritesNothing) {
    // Sets up a reason for each call to fail: step 3 is below 6, four talismans are fewer than
    // ten, the beginner offer is already open, no stage record earns a chapter package, and "Over"
    // still has a minute to run.
    Store("TutorialNum", 3);
    Store("TalismanCount", 4);
    Store("HiddenStore", {{"BeginnerPackage", Offer(kNoon + 60)}, {"Over", Offer(kNoon + 60)}});
    // Meets the beginner offer's own condition, leaving the offer already stored as the reason for
    // that refusal.
    Store("CurrentReverseList", {{"11001", Record(1)}});
    const json before = Snapshot();
    const std::pair<const char*, json> calls[] = {
        {"OpenStarChest", json::object()},
        {"UpdateBeginnerPackage", json::object()},
        {"UpdateSuperValuePackage", {{"value", 1}}},
        {"UpdateChapterPackages", {{"keyName", "Stage 1 Clear Package"}}},
        {"RestoreHiddenPackage", {{"keyName", "Over"}}},
    };
    for (const auto& [function, body] : calls) EXPECT_NE(Refusal(function, body), 0) << function;
    // One comparison after all the calls is enough, since a write by one of them would still show
    // here.
    EXPECT_EQ(Snapshot(), before);
}
