// The stage-selection calls: the start checks the lobby makes, items bought for gold and auto
// clears, each refusal writing nothing.
#include <map>
#include <string>

#include "BattleFixture.h"

namespace {

// Adds two aids to the battle fixture: a cloud function that sets a currency to an exact balance,
// and a builder of reverse records. Exact balances are what let the tests below stand right at a
// price or a heart cost.
class StageSelectCallsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // lines below would run on a fixture that was not set up.
        if (IsSkipped()) return;
        // Sets the balance instead of adding to it. Both code and n must be present, as args is
        // const and a missing key cannot be inserted.
        mServer->RegisterCloudFunction("TestCurrency", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetCurrency(args["code"].get<std::string>(), args["n"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
    }
    void SetCurrency(const std::string& code, int64_t n) { Run("TestCurrency", {{"code", code}, {"n", n}}); }
    // Easy records of stages 1..upTo, each reverse-played too when `reverse` is set.
    static json EasyReverse(int upTo, int stars = 1) {
        // The keys are reverse ids while stageNum counts stages: EasyReverse(2, 3) gives two
        // entries, stageNum 1 and 2, each with 3 stars and level 0.
        json records = json::object();
        for (int n = 1; n <= upTo; ++n)
            records[std::to_string(ReverseOf(StageId(n)))] = {{"stageNum", n}, {"starCount", stars}, {"level", 0}};
        return records;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(StageSelectCallsTest);

TEST_P(StageSelectCallsTest, AStageStartRefusesItemsOfTheOtherModeRepeatedItemsAndClosedDifficulties) {
    Store("StageItem", {{"1", 3}, {"3", 1}, {"4", 1}});   // 1: stage, 3: both modes, 4: reverse only
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", {4}}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", {1, 1}}}, GameError::ERR_CHECK_CONDITION);
    // The two 1s are not neighbours here, so comparing each item only with the one before it would
    // let this list through.
    ExpectRefused("StartStageBattle", {{"stageId", 1001}, {"itemList", {1, 3, 1}}}, GameError::ERR_CHECK_CONDITION);

    // Normal stage 1 (chapter 1) opens once the furthest Easy record lies beyond chapter 1.
    const int normal1 = StageId(1, StageLevel::Normal);
    // Ten Easy clears leave the furthest record inside chapter 1, so Normal 1 stays closed; the 26
    // stored next reach chapter 2 and open it.
    Store("CurrentStageList", Cleared(10));
    ExpectRefused("StartStageBattle", {{"stageId", normal1}}, GameError::ERR_CHECK_PLAY_STAGE);
    Store("CurrentStageList", Cleared(26));
    json reply = Run("StartStageBattle", {{"stageId", normal1}, {"itemList", {1, 3}}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // One each of items 1 and 3 is taken. A count that falls to 0 keeps its key, and item 4, not
    // brought, is untouched.
    EXPECT_EQ(reply["StageItem"], (json{{"1", 2}, {"3", 0}, {"4", 1}}));
    // Normal stage 26 (chapter 2) stays closed with Easy only in chapter 2, even once Normal 25 is cleared.
    Store("CurrentStageList", Cleared(25, StageLevel::Normal, Cleared(26)));
    // Normal 25 is cleared in these records, so the stage just before is not what is lacking; the
    // Easy records do not lie beyond chapter 2.
    ExpectRefused("StartStageBattle", {{"stageId", StageId(26, StageLevel::Normal)}}, GameError::ERR_CHECK_PLAY_STAGE);
    // Hard goes by the Normal records.
    ExpectRefused("StartStageBattle", {{"stageId", StageId(1, StageLevel::Hard)}}, GameError::ERR_CHECK_PLAY_STAGE);
}

TEST_P(StageSelectCallsTest, AClearOpensTheNextStagesRecordSoTheCurrentStageMovesOn) {
    json reply = PlayStage(1001, true, 2);
    // The clear creates this record itself. Zero tries and zero stars mark a stage that has been
    // reached but not played.
    EXPECT_EQ(reply["Stages"]["1002"], (json{{"stageNum", 2}, {"level", 0}, {"tryCount", 0}, {"starCount", 0}}));
    ASSERT_EQ(GameErrorOf(StartStage(1002)), 0);
    json loss = EndStage(1002, false, 0);
    // The try is counted on the record the clear of 1001 opened, which stood at 0.
    EXPECT_EQ(loss["Stages"]["1002"]["tryCount"], 1);
    EXPECT_FALSE(loss["Stages"].contains("1003")) << "a loss opens nothing";
    json first = PlayStage(1002, true, 3);
    EXPECT_GE(first["GetGold"].get<int>(), 30);
    EXPECT_EQ(first["Stages"]["1003"]["starCount"], 0);
    // The three are 1001, 1002 and 1003. The record after 1001 exists already, so clearing 1001
    // again neither adds one nor needs to.
    EXPECT_EQ(PlayStage(1001, true, 3)["Stages"].size(), 3u) << "a replay adds nothing";

    // Past the last stage: a record beyond the table, whose id is no stage row's.
    Store("CurrentStageList", Cleared(149));
    // Stage 150 is the last Easy row. The record opened behind it still follows the pattern, with
    // stageNum 151 under id 1151.
    json last = PlayStage(StageId(150), true, 3);
    EXPECT_EQ(last["Stages"]["1151"], (json{{"stageNum", 151}, {"level", 0}, {"tryCount", 0}, {"starCount", 0}}));
    // Confirms the premise: if the table ever gains this row, the case above no longer tests the
    // end of the list.
    EXPECT_FALSE(DataManager::AllStages().Contains(1151));

    // Reverse records move on the same way.
    Store("CurrentStageList", Cleared(5));
    ASSERT_EQ(Refusal("StartReverseBattle", {{"reverseId", ReverseOf(1001)}}), 0);
    json reverse = Run("EndReverseBattle", {{"reverseId", ReverseOf(1001)}, {"clear", true}, {"starCount", 1}});
    // The next reverse record is looked up through the next stage's reverse id, so the test does
    // not rely on reverse ids being consecutive.
    EXPECT_EQ(reverse["Stages"][std::to_string(ReverseOf(1002))]["stageNum"], 2);
}

TEST_P(StageSelectCallsTest, TheReverseGateFollowsTheCurrentEasyStageWithOneTutorialBattleLetThrough) {
    // ReverseOpenStage 5: open once the current Easy stage is 5, that is stage 4 cleared and 5's record opened.
    const int reverse1 = ReverseOf(1001), reverse2 = ReverseOf(1002);
    // With three clears the current Easy stage is at most 4, one short of the gate.
    Store("CurrentStageList", Cleared(3));
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse1}}, GameError::ERR_NOT_AVAILABLE_YET);

    Store("TutorialNum", 7);
    // The tutorial lets a single row through. The second Easy row and the first Normal one get the
    // same refusal as without it.
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse2}}, GameError::ERR_NOT_AVAILABLE_YET);
    ExpectRefused("StartReverseBattle", {{"reverseId", ReverseOf(StageId(1, StageLevel::Normal))}},
                  GameError::ERR_NOT_AVAILABLE_YET);
    EXPECT_EQ(Refusal("StartReverseBattle", {{"reverseId", reverse1}}), 0) << "the first Easy reverse row";
    // With a record for the first row the exception still points at that row, not at the one after
    // it.
    Store("CurrentReverseList", EasyReverse(1));
    EXPECT_EQ(Refusal("StartReverseBattle", {{"reverseId", reverse1}}), 0) << "the row of the furthest Easy record";
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse2}}, GameError::ERR_NOT_AVAILABLE_YET);

    Store("TutorialNum", 9);
    // The same row was accepted just above with the tutorial at 7, so only that number had opened
    // it.
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse1}}, GameError::ERR_NOT_AVAILABLE_YET);
    // Stage 5 has a record but no stars and no tries; being the current stage is enough, it need
    // not be cleared.
    Store("CurrentStageList", Cleared(4, StageLevel::Easy,
                                      {{"1005", {{"stageNum", 5}, {"starCount", 0}, {"level", 0}, {"tryCount", 0}}}}));
    // The second row also needs the first one's record, which the reverse list stored above still
    // provides.
    EXPECT_EQ(Refusal("StartReverseBattle", {{"reverseId", reverse2}}), 0);

    // Hearts, then items of the reverse kind only.
    SetCurrency("HE", 0);
    // The gate and the row order are already met, so what remains to refuse this start is the
    // empty heart balance.
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse2}}, GameError::ERR_NOT_ENOUGH_HEART);
    SetCurrency("HE", 10);
    Store("StageItem", {{"1", 1}, {"3", 1}, {"5", 1}});
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse2}, {"itemList", {1}}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("StartReverseBattle", {{"reverseId", reverse2}, {"itemList", {5, 5}}}, GameError::ERR_CHECK_CONDITION);
    json reply = Run("StartReverseBattle", {{"reverseId", reverse2}, {"itemList", {3, 5}}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // The price is read from the row of stage 1002, the stage behind this reverse row. The refused
    // starts with items must have cost nothing for this to come out.
    EXPECT_EQ(reply["Heart"], 10 - DataManager::AllStages().Find(1002)->HeartConsumeCount);
    EXPECT_EQ(reply["StageItem"], (json{{"1", 1}, {"3", 0}, {"5", 0}}));
}

TEST_P(StageSelectCallsTest, ItemsAreBoughtOneAtThePriceOrABundleAtTheBundlePrice) {
    // Item 1: price 200, bundle of 5 for 900.
    Store("StageItem", {{"1", 2}});
    // 1100 is one item and one bundle exactly: 1100 - 200 = 900, and 900 - 900 = 0.
    SetCurrency("GO", 1100);
    json one = Run("BuyStageItems", {{"itemId", 1}, {"count", 1}});
    // The whole reply is compared, so a member added to it would fail here.
    EXPECT_EQ(one, (json{{"StageItem", {{"1", 3}}}, {"Gold", 900}}));
    json bundle = Run("BuyStageItems", {{"itemId", 1}, {"count", 5}});
    // Three held plus five bought makes 8. The bundle's 900 is charged, not five times 200.
    EXPECT_EQ(bundle, (json{{"StageItem", {{"1", 8}}}, {"Gold", 0}})) << "gold equal to the price is enough";
    const json refused[] = {
        {{"itemId", 1}, {"count", 5}},     // no gold left
        {{"itemId", 1}, {"count", 2}},     // neither one nor a bundle
        {{"itemId", 1}, {"count", 0}},
        {{"itemId", 1}, {"count", -5}},
        {{"itemId", 99}, {"count", 1}},
        {{"itemId", "1"}, {"count", 1}},
        {{"itemId", 1}},
    };
    // Paired by index with the bodies above, so the two lists must keep the same order and length.
    // Gold is 0 throughout, yet only the first row fails for gold: a bad item or count is judged
    // before the balance.
    const int codes[] = {GameError::ERR_NOT_ENOUGH_GOLD, GameError::ERR_CHECK_CONDITION, GameError::ERR_CHECK_CONDITION,
                         GameError::ERR_CHECK_CONDITION, GameError::ERR_CHECK_CONDITION, GameError::ERR_CHECK_CONDITION,
                         GameError::ERR_CHECK_CONDITION};
    for (size_t i = 0; i < std::size(refused); ++i) ExpectRefused("BuyStageItems", refused[i], codes[i]);
    // One gold below the single price of 200.
    SetCurrency("GO", 199);
    ExpectRefused("BuyStageItems", {{"itemId", 1}, {"count", 1}}, GameError::ERR_NOT_ENOUGH_GOLD);
}

TEST_P(StageSelectCallsTest, ThreeAutoClearsTakeThreeTimesTheHeartsAndPayThreeClears) {
    // Stage 1003 (Easy): 35-70 gold, 13 experience, 1 heart; group 1 drops up to 30 gold a clear.
    Store("CurrentStageList", Cleared(3));
    SetCurrency("HE", 10);
    // Starting from 0 makes the final balance equal to the amount gained, which is compared below.
    SetCurrency("GO", 0);
    const json talismans = UserData("TalismanCount");
    json reply = Run("StageAutoClear", {{"stageId", 1003}, {"count", 3}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Heart"], 7);
    EXPECT_EQ(Currency("HE"), 7);
    const int gold = reply["GetGold"];
    // The floor is 3 * 35 = 105; the ceiling below is 3 * 70 + 3 * 30 = 300, every clear at its
    // highest draw and drop.
    EXPECT_GE(gold, 3 * 35);
    EXPECT_LE(gold, 3 * 70 + 3 * 30);
    EXPECT_EQ(reply["Gold"], gold);
    // Three clears at 13 each; 39 stays under the 100 that level 1 needs, so the level holds.
    EXPECT_EQ(reply["GetExp"], 39);
    EXPECT_EQ(reply["Exp"], 39);
    EXPECT_EQ(reply["Level"], 1);
    EXPECT_FALSE(reply["IsLevelUp"]);
    for (const char* member : {"GetCards", "Cards", "Chests", "NewGetCardCount", "DailyQuest", "Achievement", "GrowQuest"})
        EXPECT_TRUE(reply.contains(member)) << member;
    // The counts can be equal because no chest was owed before this call. When the draws give no
    // chest, the loop has nothing to check.
    for (const auto& [chest, count] : reply["Chests"].items())
        EXPECT_EQ(UserData("PendingChests")[chest], count) << "a chest of an auto clear is owed";
    EXPECT_EQ(UserData("TalismanCount"), talismans) << "an auto clear earns no talismans";
    // The seeded record already had one try, and three auto clears leave it at that.
    EXPECT_EQ(UserData("CurrentStageList")["1003"]["tryCount"], 1) << "no battle was recorded";

    // The same call id again is answered from the cache and charges nothing.
    const json body = {{"stageId", 1003}, {"count", 2}};
    json first = Result(Cloud(mPlayer, "StageAutoClear", body, "sweep-1"));
    json again = Result(Cloud(mPlayer, "StageAutoClear", body, "sweep-1"));
    EXPECT_EQ(again, first);
    // 7 hearts less 2 is 5; a second charge would have left 3.
    EXPECT_EQ(Currency("HE"), 5);
}

TEST_P(StageSelectCallsTest, AutoClearsAreRefusedWithoutFullStarsOrWithinCountOrHearts) {
    json records = Cleared(3);
    // Stage 1002 is cleared but one star short, which separates a plain clear from a full one.
    records["1002"]["starCount"] = 2;
    Store("CurrentStageList", records);
    // Five hearts pay for exactly five clears of stage 1003 at 1 each, so a count of 6 is the
    // first one too many.
    SetCurrency("HE", 5);
    struct Case {
        const char* function;
        json body;
        int code;
    };
    // Count 11 also exceeds the hearts but is refused as a condition, so the count's range is
    // judged first. An id without a row gets the play-stage error, while a row without full stars
    // gets the condition error.
    const Case cases[] = {
        {"StageAutoClear", {{"stageId", 1002}, {"count", 1}}, GameError::ERR_CHECK_CONDITION},   // 2 stars
        {"StageAutoClear", {{"stageId", 1004}, {"count", 1}}, GameError::ERR_CHECK_CONDITION},   // no record
        {"StageAutoClear", {{"stageId", 1003}, {"count", 0}}, GameError::ERR_CHECK_CONDITION},
        {"StageAutoClear", {{"stageId", 1003}, {"count", 11}}, GameError::ERR_CHECK_CONDITION},
        {"StageAutoClear", {{"stageId", 1003}, {"count", -1}}, GameError::ERR_CHECK_CONDITION},
        {"StageAutoClear", {{"stageId", 1003}, {"count", 6}}, GameError::ERR_NOT_ENOUGH_HEART},
        {"StageAutoClear", {{"stageId", 999999}, {"count", 1}}, GameError::ERR_CHECK_PLAY_STAGE},
        {"StageAutoClear", {{"stageId", 1003}, {"count", "2"}}, GameError::ERR_CHECK_CONDITION},
        {"StageAutoClear", {{"stageId", 1003}}, GameError::ERR_CHECK_CONDITION},
        {"ReverseAutoClear", {{"reverseId", ReverseOf(1003)}, {"count", 1}}, GameError::ERR_CHECK_CONDITION},
        {"ReverseAutoClear", {{"reverseId", 5}, {"count", 1}}, GameError::ERR_CHECK_PLAY_STAGE},
    };
    for (const auto& c : cases) ExpectRefused(c.function, c.body, c.code);
    // The refusals above must have spent nothing, or five hearts would no longer be there.
    EXPECT_EQ(Refusal("StageAutoClear", {{"stageId", 1003}, {"count", 5}}), 0) << "exactly the hearts of five";
}

TEST_P(StageSelectCallsTest, AReverseAutoClearPaysTheStageRowAndTheReverseRowsGroup) {
    // Full stars on both reverse records, since an auto clear is refused for less.
    Store("CurrentReverseList", EasyReverse(2, 3));
    SetCurrency("HE", 30);
    // 95 + 10 * 12 = 215; level 1 takes 100 and the remaining 115 is short of level 2's 200.
    SetStatistic("PlayerExp", 95);
    json reply = Run("ReverseAutoClear", {{"reverseId", ReverseOf(1002)}, {"count", 10}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Heart"], 20);
    EXPECT_EQ(reply["GetExp"], 120);
    EXPECT_TRUE(reply["IsLevelUp"]) << "95 + 120 passes level 1's 100";
    EXPECT_EQ(reply["Level"], 2);
    EXPECT_EQ(reply["Exp"], 115);
    // The floor is stage 1002's lowest gold, 30, for each of ten clears; a group drop can only add
    // to it.
    EXPECT_GE(reply["GetGold"].get<int>(), 10 * 30);
}

// A claim's items: the count added per id to what `before` held.
std::map<std::string, int> Gained(const nlohmann::json& before, const nlohmann::json& after) {
    std::map<std::string, int> gained;
    // Walks the ids of `after` only, so an id that vanished goes unreported, and a count that fell
    // would come out negative.
    for (const auto& [id, count] : after.items()) {
        const int was = before.contains(id) ? before[id].get<int>() : 0;
        // Unchanged ids are left out, so {1: 1} against {1: 2, 3: 0, 4: 1} gives {1: 1, 4: 1}.
        // Callers can then treat each entry as an item the claim gave.
        if (count.get<int>() != was) gained[id] = count.get<int>() - was;
    }
    return gained;
}

TEST_P(StageSelectCallsTest, AVideoGivesTheModesItemsOnceInItsCoolDownForEachMode) {
    // Stage items: 1, 2 and 3 (both modes); reverse items: 3, 4 and 5.
    Store("StageItem", {{"1", 1}});
    json stage = Run("GetStageItemsWithAds", {{"isStage", true}});
    // The first argument must repeat what was stored above, or the item already held would count
    // as gained.
    auto gained = Gained({{"1", 1}}, stage["StageItem"]);
    int total = 0;
    for (const auto& [id, n] : gained) {
        EXPECT_TRUE(id == "1" || id == "2" || id == "3") << id;
        total += n;
    }
    // Which items come is not fixed, so the test pins the set they come from and their sum; the
    // same item may come twice.
    EXPECT_EQ(total, 2) << "the title configuration's count";
    ASSERT_TRUE(stage["AdsTime"].contains("StageItem"));
    EXPECT_FALSE(stage["AdsTime"].contains("ReverseItem"));

    ExpectRefused("GetStageItemsWithAds", {{"isStage", true}}, GameError::ERR_NOT_AVAILABLE_YET);
    // No time has passed since the stage claim, so being accepted here shows that the reverse mode
    // keeps its own cool-down.
    json reverse = Run("GetStageItemsWithAds", {{"isStage", false}});
    total = 0;
    // The stage reply serves as the state before, since the refused claim between the two changed
    // nothing.
    for (const auto& [id, n] : Gained(stage["StageItem"], reverse["StageItem"])) {
        EXPECT_TRUE(id == "3" || id == "4" || id == "5") << id;
        total += n;
    }
    EXPECT_EQ(total, 2);
    ExpectRefused("GetStageItemsWithAds", {{"isStage", false}}, GameError::ERR_NOT_AVAILABLE_YET);

    // 3599 seconds are still too few and one more is enough: the cool-down ends at exactly 3600,
    // inclusive.
    mClock->Advance(std::chrono::seconds(3599));
    ExpectRefused("GetStageItemsWithAds", {{"isStage", true}}, GameError::ERR_NOT_AVAILABLE_YET);
    mClock->Advance(std::chrono::seconds(1));
    EXPECT_EQ(GameErrorOf(Run("GetStageItemsWithAds", {{"isStage", true}})), 0) << "the cool-down's end";

    // A missing flag, a number and a text are each refused. The stage cool-down is running again
    // by now, yet the error is the condition one, so the flag's type is checked before the time.
    for (const json& body : {json::object(), json{{"isStage", 1}}, json{{"isStage", "true"}}})
        ExpectRefused("GetStageItemsWithAds", body, GameError::ERR_CHECK_CONDITION);
}

TEST_P(StageSelectCallsTest, AVideoClaimSentAgainWithItsCallIdGivesOnce) {
    json first = Result(Cloud(mPlayer, "GetStageItemsWithAds", {{"isStage", true}}, "video-1"));
    json again = Result(Cloud(mPlayer, "GetStageItemsWithAds", {{"isStage", true}}, "video-1"));
    EXPECT_EQ(first, again);
    int total = 0;
    // No items were stored beforehand, so an empty map is the right starting point. A second grant
    // would bring the total to 4.
    for (const auto& [id, n] : Gained(json::object(), UserData("StageItem"))) total += n;
    EXPECT_EQ(total, 2);
}

}  // namespace
