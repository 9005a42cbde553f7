// Card upgrades and the collection reward on the backend: every step checked from the stored
// records, all steps or none, and nothing written by a refusal.
#include <gtest/gtest.h>

#include <string>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"
#include "data/UpgradeGold.h"

namespace {

// A normal-grade tanker; its first steps (sample tables): to 2 for 25 gold and 1 piece (5 exp),
// to 3 for 100 and 2 (10 exp), to 4 for 225 and 3 (15 exp).
constexpr int kCard = 1000001;

// Tests build their state through these helpers and read it back from the stored records, so an
// answer that differs from what was written shows up. The base fixture does the calls and the
// snapshots.
class CardFunctionsTest : public GameFunctionFixture {
protected:
    void SetGold(int64_t gold) { Run("TestSetCurrency", {{"code", "GO"}, {"amount", gold}}); }
    // Reads the whole CardData record, replaces one entry and stores it back, so cards put there
    // by an earlier call stay. The refusal test needs that, since it holds two cards at once.
    void HoldCard(int id, int level, int pieces) {
        json cards = UserData("CardData");
        cards[std::to_string(id)] = {{"Damage", 10}, {"CardPiece", pieces}, {"Hp", 400}, {"Level", level}, {"Id", id}};
        Store("CardData", cards);
    }
    json StoredCard(int id) { return UserData("CardData")[std::to_string(id)]; }
    // The price of the step that reaches this level, not the one that leaves it: a level 1 card
    // pays Price(2), 25 gold. It reads Normal rows only and dereferences the row unchecked, so the
    // level must have one.
    static int Price(int level) { return DataManager::Upgrades(GradeType::Normal, level)->NeedGold; }
};
BACKEND_TEST_ON_BOTH_ENGINES(CardFunctionsTest);

// The sample tables with one table replaced, for as long as it lives.
struct ReplacedTable {
    // Loads the sample tables as text, overwrites one by name and puts the set into DataManager,
    // whose tables the whole process shares. If reading the files fails, the changed set is not
    // loaded at all.
    ReplacedTable(const std::string& name, const std::string& text) {
        DataAssets assets;
        ok = DataManager::LoadDataAssets(Folder(), assets).ok;
        assets[name] = text;
        ok = ok && DataManager::LoadProtoData(assets).ok;
    }
    // Runs even when an ASSERT leaves the test early, so the replaced table does not reach the
    // tests that follow.
    ~ReplacedTable() { DataManager::StaticLoadProtoData(Folder()); }
    static std::string Folder() { return std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas"; }
    // False until both loads have succeeded. A test asserts it first, as a refusal could otherwise
    // come from tables that were never replaced.
    bool ok = false;
};

}  // namespace

// Three steps from level 1 reach level 4. By the sample rows they cost 25 + 100 + 225 = 350 gold,
// leaving 650, and 6 of the 10 pieces. The 30 experience stays under the 100 that level 1 needs,
// so the account level does not move.
TEST_P(CardFunctionsTest, ValidCountsApplyEveryStepWithItsGoldPiecesAndExperience) {
    HoldCard(kCard, 1, 10);
    SetGold(1000);
    SetStatistic("PlayerExp", 0);
    json reply = Run("Upgrade", {{"cardId", kCard}, {"count", 3}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Card"]["Level"], 4);
    EXPECT_EQ(reply["Card"]["CardPiece"], 10 - 1 - 2 - 3);
    EXPECT_EQ(reply["Gold"], 1000 - Price(2) - Price(3) - Price(4));
    EXPECT_EQ(reply["Exp"], 5 + 10 + 15);
    EXPECT_EQ(reply["Level"], 1);
    EXPECT_EQ(reply["IsLevelUp"], false);
    EXPECT_TRUE(reply.contains("DailyQuest"));
    // Compares the whole card record, so members not checked one by one above, such as Damage and
    // Hp, must also match what was stored.
    EXPECT_EQ(StoredCard(kCard), reply["Card"]);
    EXPECT_EQ(Currency("GO"), reply["Gold"]);
    EXPECT_EQ(Statistic("PlayerExp"), 30);
}

TEST_P(CardFunctionsTest, EnoughExperienceRaisesTheAccountLevel) {
    HoldCard(kCard, 1, 10);
    SetGold(1000);
    // 95 plus the 5 of the step to level 2 makes exactly 100, so reaching the need is enough. The
    // need is taken off on the way up, which leaves 0 experience rather than 100.
    SetStatistic("PlayerExp", 95);   // level 1 needs 100
    json reply = Run("Upgrade", {{"cardId", kCard}, {"count", 1}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["IsLevelUp"], true);
    EXPECT_EQ(reply["Level"], 2);
    EXPECT_EQ(reply["Exp"], 0);
    EXPECT_EQ(Statistic("PlayerLevel"), 2);
}

TEST_P(CardFunctionsTest, EachStepCountsForTheUpgradeDailyQuests) {
    json quest = UserData("DailyQuest");
    int upgradeQuest = 0;
    for (const auto& [id, row] : DataManager::DailyQuests())
        if (row.QuestType == DailyQuestType::Upgrade) upgradeQuest = id;
    ASSERT_NE(upgradeQuest, 0) << "the sample tables hold an upgrade quest";
    // The watched quest is the only entry, so index 0 of the answer is known to be it. It starts
    // at 1 to tell adding from overwriting: two steps in one call must give 3, where counting
    // calls would give 2.
    quest["info"] = json::array({{{"questId", upgradeQuest}, {"point", 1}}});
    Store("DailyQuest", quest);
    HoldCard(kCard, 1, 10);
    SetGold(1000);
    json reply = Run("Upgrade", {{"cardId", kCard}, {"count", 2}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["DailyQuest"]["info"][0]["point"], 3);
    EXPECT_EQ(UserData("DailyQuest")["info"][0]["point"], 3);
}

// Zero is a valid count that works as a plain read: the answer has the same members as after an
// upgrade, yet no record changes.
TEST_P(CardFunctionsTest, CountZeroAnswersTheStoredStateAndChangesNothing) {
    HoldCard(kCard, 3, 7);
    SetGold(500);
    const json before = Snapshot();
    json reply = Run("Upgrade", {{"cardId", kCard}, {"count", 0}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Card"]["Level"], 3);
    EXPECT_EQ(reply["Gold"], 500);
    EXPECT_EQ(reply["IsLevelUp"], false);
    for (const char* member : {"Exp", "Level", "DailyQuest"}) EXPECT_TRUE(reply.contains(member)) << member;
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(CardFunctionsTest, RefusedUpgradesWriteNothing) {
    const int maxLevel = DataManager::GameSettings().CardMaxLevel;
    HoldCard(kCard, 1, 3);   // pieces for two steps (1 + 2), not three
    // One level below the maximum, so a count of 2 goes one past it. The 100 pieces are there so
    // that a lack of pieces is not what stops it.
    HoldCard(2000001, maxLevel - 1, 100);
    SetGold(Price(2) + Price(3) - 1);   // gold for the first step, not the second
    const json before = Snapshot();
    struct Case {
        const char* what;
        json body;
        int error;
    };
    // Most bodies spoil one thing in a request that would otherwise pass. The huge count is 2^32 +
    // 1, which cut to 32 bits would be 1, a count this card could pay for. Card 42 is sent with
    // count 0 to show that the card is checked even when no step is asked.
    const Case cases[] = {
        {"no card id", {{"count", 1}}, GameError::ERR_CHECK_CONDITION},
        {"a card id as text", {{"cardId", std::to_string(kCard)}, {"count", 1}}, GameError::ERR_CHECK_CONDITION},
        {"no count", {{"cardId", kCard}}, GameError::ERR_CHECK_CONDITION},
        {"a negative count", {{"cardId", kCard}, {"count", -1}}, GameError::ERR_CHECK_CONDITION},
        {"a fractional count", {{"cardId", kCard}, {"count", 1.5}}, GameError::ERR_CHECK_CONDITION},
        {"a count as text", {{"cardId", kCard}, {"count", "1"}}, GameError::ERR_CHECK_CONDITION},
        {"a huge count", {{"cardId", kCard}, {"count", 4294967297LL}}, GameError::ERR_CHECK_CONDITION},
        {"past the maximum level", {{"cardId", 2000001}, {"count", 2}}, GameError::ERR_CHECK_CONDITION},
        {"a card not held", {{"cardId", 1000005}, {"count", 1}}, GameError::ERR_MISSING_CARD},
        {"no such card", {{"cardId", 42}, {"count", 0}}, GameError::ERR_MISSING_CARD},
        {"gold for one step of two", {{"cardId", kCard}, {"count", 2}}, GameError::ERR_NOT_ENOUGH_GOLD},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal("Upgrade", c.body), c.error) << c.what;
    EXPECT_EQ(Snapshot(), before);
    // With gold no longer short, only pieces can stop three steps: they need 1 + 2 + 3 = 6 and the
    // card has 3. The new gold changes the records, hence a second snapshot.
    SetGold(100000);
    const json rich = Snapshot();
    EXPECT_EQ(Refusal("Upgrade", {{"cardId", kCard}, {"count", 3}}), GameError::ERR_LACK_CARD_COUNT);
    EXPECT_EQ(Snapshot(), rich);
}

TEST_P(CardFunctionsTest, GoldEqualToThePriceIsEnough) {
    HoldCard(kCard, 1, 1);
    SetGold(Price(2));
    json reply = Run("Upgrade", {{"cardId", kCard}, {"count", 1}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Gold"], 0);
}

TEST_P(CardFunctionsTest, AStepWithoutAUsableUpgradeRowIsRefused) {
    // Normal rows for levels 2 and 3 only, the one to 3 asking no pieces: neither the step to 3
    // nor one past the table's end is taken, whatever the maximum level says.
    ReplacedTable rows("upgrade_normal", "ID,level,need_gold,need_card_count,get_exp\n1002,2,25,1,5\n1003,3,100,0,10\n");
    ASSERT_TRUE(rows.ok) << DataManager::LastOutcome().Describe();
    HoldCard(kCard, 1, 10);
    HoldCard(1000002, 3, 10);
    SetGold(1000);
    const json before = Snapshot();
    // The step to 2 has a good row and the step to 3 does not, so the call is refused whole and
    // the card stays at level 1. The second card starts at 3 and finds no row for 4.
    EXPECT_EQ(Refusal("Upgrade", {{"cardId", kCard}, {"count", 2}}), GameError::ERR_CANT_UPGRADE_CARD);
    EXPECT_EQ(Refusal("Upgrade", {{"cardId", 1000002}, {"count", 1}}), GameError::ERR_CANT_UPGRADE_CARD);
    EXPECT_EQ(Snapshot(), before);
    // The same card still takes the single step to 2, which shows that the refusal above came from
    // the row for level 3.
    EXPECT_EQ(Refusal("Upgrade", {{"cardId", kCard}, {"count", 1}}), 0);
}

TEST_P(CardFunctionsTest, TheStoredDiscountSkinLowersEveryStepsGold) {
    const CharacterSkinProto* skin = UpgradeGold::DiscountSkin();
    ASSERT_NE(skin, nullptr) << "the sample tables hold an upgrade-gold skin";
    json skins = UserData("SkinID");
    // Both members are false and the discount still applies, so having an entry for the skin is
    // enough.
    skins[std::to_string(skin->ID)] = {{"1", false}, {"2", false}};
    Store("SkinID", skins);
    HoldCard(kCard, 1, 10);
    SetGold(1000);
    json reply = Run("Upgrade", {{"cardId", kCard}, {"count", 2}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // Each step is discounted by itself and then added, so rounding happens per step. Discounting
    // the sum could give another total.
    const int paid = UpgradeGold::Discounted(Price(2), skin->Value, 2) + UpgradeGold::Discounted(Price(3), skin->Value, 2);
    EXPECT_LT(paid, Price(2) + Price(3));
    EXPECT_EQ(reply["Gold"], 1000 - paid);
}

TEST_P(CardFunctionsTest, OneCallIdSentTwiceUpgradesOnce) {
    HoldCard(kCard, 1, 10);
    SetGold(1000);
    json first = Cloud(mPlayer, "Upgrade", {{"cardId", kCard}, {"count", 2}}, "hold-1");
    json second = Cloud(mPlayer, "Upgrade", {{"cardId", kCard}, {"count", 2}}, "hold-1");
    EXPECT_EQ(first, second);
    // Equal answers alone would not prove that the second call did nothing. A second run would
    // have gone on from level 3 and paid again.
    EXPECT_EQ(StoredCard(kCard)["Level"], 3);
    EXPECT_EQ(Currency("GO"), 1000 - Price(2) - Price(3));
}

TEST_P(CardFunctionsTest, TheCollectionRewardNeedsTheConditionAndTakesIt) {
    const GameSettingProto& settings = DataManager::GameSettings();
    ASSERT_GT(settings.CardGainCondition, 0);
    // One short of the condition, the nearest count that must still be refused.
    Store("NewGetCardCount", settings.CardGainCondition - 1);
    const json before = Snapshot();
    EXPECT_EQ(Refusal("NewGetCardReward"), GameError::ERR_NOT_ENOUGH_POINT);
    EXPECT_EQ(Snapshot(), before);

    // Two above the condition must leave 2: the reward subtracts the condition and keeps the
    // surplus instead of resetting the count.
    Store("NewGetCardCount", settings.CardGainCondition + 2);
    const int64_t gems = Currency("FC");
    json reply = Run("NewGetCardReward");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["NewGetCardCount"], 2);
    EXPECT_EQ(reply["FreeCash"], gems + settings.CardGainReward);
    EXPECT_EQ(UserData("NewGetCardCount"), 2);
    EXPECT_EQ(Currency("FC"), gems + settings.CardGainReward);
}
