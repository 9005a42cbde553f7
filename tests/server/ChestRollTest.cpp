/*
 * Checks what a chest rolls and how an owed chest is opened on the backend. The roll tests call
 * RollChest directly with a seeded generator and hold the gold, gems and card pieces against the
 * chest's table row or a pinned result. The opening tests store debts in PendingChests, run an
 * opening function and compare its answer with the player's records. Rolls and grades depend on
 * the tables loaded in DataManager, which the process shares, so a test that changes a table has
 * to load the shipped ones again.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"
#include "server/CardPool.h"
#include "server/ChestRoll.h"

namespace {

// Adds up pieces, not different cards: two cards of the grade with 3 and 2 pieces give 5. The
// grade is looked up in the tables loaded at the time of the call.
int PiecesOfGrade(const server::ChestRoll& roll, GradeType grade) {
    int pieces = 0;
    for (const auto& [card, count] : roll.pieces)
        if (server::GradeOfCard(card) == grade) pieces += count;
    return pieces;
}

class ChestRollTest : public GameFunctionFixture {};
BACKEND_TEST_ON_BOTH_ENGINES(ChestRollTest);

}  // namespace

TEST_P(ChestRollTest, OneSeedRollsTheSameChest) {
    const ChestProto& row = *DataManager::Chests().Find(106);
    // Two generators, because a shared one would move on between the paired rolls. They are kept
    // through all 20 rounds, so a roll that took a different number of draws would put the later
    // ones out of step.
    server::SharedRandom a(42), b(42);
    for (int i = 0; i < 20; ++i) {
        server::ChestRoll first = server::RollChest(row, a), second = server::RollChest(row, b);
        EXPECT_EQ(first.gold, second.gold);
        EXPECT_EQ(first.pieces, second.pieces);
    }
}

TEST_P(ChestRollTest, ASeededRollDrawsTheSameCardsItAlwaysHas) {
    // Pinned from the rolls made before the card pools were prepared once per table set: a seed's
    // chest must not change when the pools do.
    server::SharedRandom random(42);
    // One generator runs through all three chests, so an extra or missing draw in an early roll
    // also shifts the later ones. That is why the two 106 chests differ. The first part adds up to
    // 19 pieces, the 15 normal, 3 rare and 1 unique of chest 104, so its 30 % chance came in here.
    std::string drawn;
    for (int chestId : {104, 106, 106}) {
        server::ChestRoll roll = server::RollChest(*DataManager::Chests().Find(chestId), random);
        drawn += std::to_string(roll.gold) + ":";
        for (const auto& [card, count] : roll.pieces) drawn += std::to_string(card) + "x" + std::to_string(count) + " ";
    }
    EXPECT_EQ(drawn,
              "351:1001x1 1002x3 1003x1 1006x2 1007x1 1009x1 1011x1 1000001x1 1000002x2 1000003x1 2000002x1 3000001x2 3000002x1 3000003x1 "
              "904:1001x4 1002x3 1003x6 1004x1 1005x4 1006x3 1007x2 1008x3 1009x3 1014x1 1000001x3 1000002x5 1000004x1 2000001x1 2000002x5 2000009x2 3000001x9 3000002x9 3000003x1 "
              "841:1001x3 1002x3 1003x7 1004x1 1005x4 1006x8 1007x3 1008x2 1011x1 1000001x4 1000002x5 1000003x1 2000001x3 2000002x4 2000003x1 2000009x4 3000001x7 3000002x3 3000003x1 3000004x1 ");
}

TEST_P(ChestRollTest, TheCardPoolsFollowATableReload) {
    const std::string folder = std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas";
    DataAssets assets;
    ASSERT_TRUE(DataManager::LoadDataAssets(folder, assets).ok);
    // Asking for grades and pools before the reload matters: pools kept from the shipped tables
    // are what could wrongly survive it.
    ASSERT_EQ(server::GradeOfCard(1000001), GradeType::Normal);
    const std::vector<int> normal = server::CardsOfGrade(GradeType::Normal);
    std::string& animals = assets["animal"];
    // The search text covers the row's first five columns, so the test stops here if the row no
    // longer looks like this. Counted from the line break, offset 25 is the digit of the fifth
    // column, and replacing one digit by another keeps the row's length.
    const size_t at = animals.find("\n1000001,310001,311001,0,0,");
    ASSERT_NE(at, std::string::npos);
    animals[at + 25] = '3';   // the first animal becomes a legend
    ASSERT_TRUE(DataManager::LoadProtoData(assets).ok);
    const std::vector<int> legends = server::CardsOfGrade(GradeType::Legend);
    const bool inLegends = std::find(legends.begin(), legends.end(), 1000001) != legends.end();
    const std::vector<int> normalNow = server::CardsOfGrade(GradeType::Normal);
    const bool inNormal = std::find(normalNow.begin(), normalNow.end(), 1000001) != normalNow.end();
    // Everything is read into locals while the changed tables are loaded and judged only after the
    // shipped ones are back, so a failed check does not leave the changed table behind.
    const auto grade = server::GradeOfCard(1000001);
    ASSERT_TRUE(DataManager::StaticLoadProtoData(folder).ok);
    EXPECT_TRUE(inLegends);
    EXPECT_FALSE(inNormal);
    EXPECT_EQ(grade, GradeType::Legend);
    EXPECT_EQ(server::CardsOfGrade(GradeType::Normal), normal) << "the shipped tables' pools again";
    EXPECT_EQ(server::GradeOfCard(1000001), GradeType::Normal);
}

TEST_P(ChestRollTest, TenThousandOpensFollowTheRowsRangeCountsAndPercents) {
    // 104: 200-400 gold, 5 gems, 15 normal, 3 rare, 1 unique at 30 %.
    // 106: 800-1500 gold, 20 gems, 50 normal, 12 rare, 4 unique at 80 %, 1 legend at 10 %.
    for (int chestId : {104, 106}) {
        SCOPED_TRACE(chestId);
        const ChestProto& row = *DataManager::Chests().Find(chestId);
        server::SharedRandom random(7);
        constexpr int kOpens = 10000;
        int unique = 0, legend = 0;
        for (int i = 0; i < kOpens; ++i) {
            server::ChestRoll roll = server::RollChest(row, random);
            ASSERT_GE(roll.gold, row.MinGold);
            ASSERT_LE(roll.gold, row.MaxGold);
            ASSERT_EQ(roll.gems, row.GemCount);
            ASSERT_EQ(PiecesOfGrade(roll, GradeType::Normal), row.NormalCardCount);
            ASSERT_EQ(PiecesOfGrade(roll, GradeType::Rare), row.RareCardCount);
            int u = PiecesOfGrade(roll, GradeType::Unique), l = PiecesOfGrade(roll, GradeType::Legend);
            // The percentage decides over the grade's pieces as a group: chest 106 gives 4 unique
            // pieces or none, not some of them.
            ASSERT_TRUE(u == 0 || u == row.UniqueCardCount);
            ASSERT_TRUE(l == 0 || l == row.LegendCardCount);
            unique += u > 0;
            legend += l > 0;
        }
        // At 30 % over 10000 opens the standard deviation is about 0.46 points, so a margin of 2
        // is more than four of them. The fixed seed makes the result the same on each run.
        EXPECT_NEAR(100.0 * unique / kOpens, row.UniqueCardPercent, 2.0);
        EXPECT_NEAR(100.0 * legend / kOpens, row.LegendCardPercent, 2.0);
    }
}

TEST_P(ChestRollTest, PiecesAreSpreadOverTheGradesCards) {
    const ChestProto& row = *DataManager::Chests().Find(108);   // 120 normal pieces
    server::SharedRandom random(3);
    server::ChestRoll roll = server::RollChest(row, random);
    int normalKinds = 0;
    // Counts different cards here, not pieces. All 120 pieces on one card would give 1 and fail,
    // and the count cannot pass the size of the grade's pool.
    for (const auto& [card, count] : roll.pieces) normalKinds += server::GradeOfCard(card) == GradeType::Normal;
    EXPECT_GT(normalKinds, 1);
    EXPECT_LE(normalKinds, static_cast<int>(server::CardsOfGrade(GradeType::Normal).size()));
}

// The owed-chest openers: "OpenPackageChest" and "OpenDailyRewardChest".
TEST_P(ChestRollTest, AnOwedChestOpensOnceAndGrantsWhatItsAnswerShows) {
    for (const char* function : {"OpenPackageChest", "OpenDailyRewardChest"}) {
        SCOPED_TRACE(function);
        // Stored afresh for each function, so the second one starts from the same debts. The
        // balances are read again too, as the first opening has raised them.
        Store("PendingChests", {{"104", 1}, {"102", 2}});
        const int64_t gold = Currency("GO"), gems = Currency("FC");
        json reply = Run(function, {{"chestId", 104}});
        ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
        const json& chest = reply["Chest"];
        EXPECT_EQ(chest["Id"], 104);
        // Gold in the answer is the new balance and GetGold is the gain. The gems are checked
        // against the 5 of the row for chest 104.
        EXPECT_EQ(chest["Gold"], gold + chest["GetGold"].get<int64_t>());
        EXPECT_EQ(chest["FreeCash"], gems + 5);
        EXPECT_EQ(Currency("GO"), chest["Gold"]);
        // A debt that reaches zero is removed from the record, not kept as 0, and the other
        // chest's debt is untouched.
        EXPECT_EQ(UserData("PendingChests"), (json{{"102", 2}}));
        EXPECT_TRUE(reply.contains("DailyQuest") && reply.contains("Achievement"));
        json cards = UserData("CardData");
        for (const auto& [id, pieces] : chest["GetCards"].items())
            EXPECT_EQ(cards[id], chest["Cards"][id]) << "the answer's card record is the stored one";
        EXPECT_EQ(Refusal(function, {{"chestId", 104}}), GameError::ERR_CHECK_CONDITION) << "taken once";
    }
}

TEST_P(ChestRollTest, ARefusedOpeningWritesNothing) {
    // Chest 102 is owed, so the body that sends its id as text can only fail for its type. Chest
    // 101 has no debt here.
    Store("PendingChests", {{"102", 1}, {"999", 1}});
    const json before = Snapshot();
    const json bodies[] = {json::object(), {{"chestId", "102"}}, {{"chestId", 101}}, {{"chestId", -1}},
                           {{"chestId", 999}} /* owed, but no such row */, {{"chestId", 1e12}}};
    for (const json& body : bodies) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(Refusal("OpenPackageChest", body), GameError::ERR_CHECK_CONDITION);
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(ChestRollTest, AReSentOpeningIsAnsweredFromTheReplyCache) {
    // Two are owed on purpose: a second real opening would succeed and leave none. One left over
    // shows that the repeat was not run.
    Store("PendingChests", {{"102", 2}});
    json first = Result(Cloud(mPlayer, "OpenPackageChest", {{"chestId", 102}}, "same-call"));
    json again = Result(Cloud(mPlayer, "OpenPackageChest", {{"chestId", 102}}, "same-call"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(UserData("PendingChests"), (json{{"102", 1}}));
}

TEST_P(ChestRollTest, AFirstCardFromAChestRaisesTheNewCardCount) {
    Store("CardData", json::object());
    Store("NewGetCardCount", 0);
    Store("PendingChests", {{"102", 1}});   // 4 normal pieces
    json chest = Run("OpenPackageChest", {{"chestId", 102}})["Chest"];
    // With no cards held before, each card drawn is new. The count goes up per card, not per
    // piece: 4 pieces spread over 3 cards add 3.
    EXPECT_EQ(chest["NewGetCardCount"], chest["GetCards"].size());
    EXPECT_EQ(UserData("NewGetCardCount"), chest["GetCards"].size());
}

TEST_P(ChestRollTest, AChestBringingNewCardsJudgesTheStateQuestsAgain) {
    Store("CardData", json::object());
    json achievements = UserData("AchievementData");
    ASSERT_TRUE(achievements.contains("1111"));   // normal cards at level 5
    // A planted wrong value: if the opening did not judge the quest again, the 7 would still be
    // there instead of 0.
    achievements["1111"]["Point"] = 7;             // not what the records hold
    Store("AchievementData", achievements);
    Store("PendingChests", {{"102", 1}});
    json reply = Run("OpenPackageChest", {{"chestId", 102}});
    ASSERT_FALSE(reply["Chest"]["GetCards"].empty());
    EXPECT_EQ(reply["Achievement"]["1111"]["Point"], 0) << "judged from the new cards, all at their first level";
    EXPECT_EQ(UserData("AchievementData")["1111"]["Point"], 0);
}

TEST_P(ChestRollTest, ADailyRewardChestIsOwedUntilOpened) {
    // Each UpdateInit on a new day moves the reward calendar on by one, so three calls with two
    // day changes between them reach day 3.
    Run("UpdateInit");
    mClock->Advance(std::chrono::seconds(kDay));
    Run("UpdateInit");
    mClock->Advance(std::chrono::seconds(kDay));
    Run("UpdateInit");   // day 3 of the sample calendar: chest 102
    ASSERT_EQ(UserData("PendingChests").value("102", 0), 1);
    EXPECT_EQ(GameErrorOf(Run("OpenDailyRewardChest", {{"chestId", 102}})), 0);
    // The default makes a removed entry read as 0, the same as a debt counted down.
    EXPECT_EQ(UserData("PendingChests").value("102", 0), 0);
}
