// The quest, login-reward and coupon claims over the sample tables: every refusal writes
// nothing, a claim grants once (a second claim or a re-sent call id grants nothing more) and the
// amounts come from the rows and the server's own judgement.
#include <functional>
#include <string>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"
#include "server/Protocol.h"

namespace {

using GameError::ERR_ALREADY_BUY;
using GameError::ERR_ALREADY_GOT_GIFT;
using GameError::ERR_CHECK_CONDITION;

class QuestClaimTest : public GameFunctionFixture {
protected:
    void SetUp() override {
        GameFunctionFixture::SetUp();
        if (IsSkipped()) return;
        // Runs the day's reset, which grants the first special reward. The doubling tests rely on
        // it.
        Run("UpdateInit");
    }
    void ExpectRefused(const std::string& function, const json& body, int code) {
        // The state is compared before and after, so a call that changes something and then
        // refuses is caught even when its code is right.
        const json before = Snapshot();
        EXPECT_EQ(Refusal(function, body), code) << function << " " << body.dump();
        EXPECT_EQ(Snapshot(), before) << function << " " << body.dump() << ": a refusal wrote something";
    }
    // Today's daily quests: these ids with these points, and the day's points.
    void SetDaily(std::vector<std::pair<int, int>> slots, int totalPoint = 0, int chestId = 121) {
        // Each pair is one slot in list order, and id -1 is an empty slot: {{-1, 0}, {2, 0}} gives
        // a list with one gap and quest 2 at zero points.
        json info = json::array();
        for (auto [id, point] : slots) info.push_back({{"questId", id}, {"point", point}});
        Store("DailyQuest", {{"chestId", chestId}, {"info", info}, {"totalPoint", totalPoint}, {"freeUpdate", 0}});
    }
    void SetRecord(const std::string& key, int id, int point, bool clear = false) {
        // Reads the whole map, replaces one entry and stores it back, so records set earlier in a
        // test survive. The id is kept twice, as the text key and as the number in ID.
        json records = UserData(key);
        records[std::to_string(id)] = {{"ID", id}, {"Point", point}, {"Clear", clear}};
        Store(key, records);
    }
    // The same call twice under one call id: the second answer is the first, granted once.
    json RunTwiceWithOneCallId(const std::string& function, const json& body) {
        // The call id is a constant, so use this helper once in a test: another claim by the same
        // player would carry an id that has already been answered.
        json first = Cloud(mPlayer, function, body, "resent-1");
        json second = Cloud(mPlayer, function, body, "resent-1");
        EXPECT_EQ(first, second) << "a re-sent call is answered from the reply cache";
        return Result(first);
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(QuestClaimTest);

// One row of the refusal table: the state to prepare, the call to make and the code it must
// answer.
struct Refused {
    const char* what;
    const char* function;
    nlohmann::json body;
    std::function<void()> setUp;   // may be empty
    int code;
};

}  // namespace

TEST_P(QuestClaimTest, EachRefusalAnswersItsCodeAndWritesNothing) {
    // Quest 1 is complete here, 5 of 5, so a refused claim for it as text comes from the type of
    // the id and not from missing points. The list has no gap, which the refill row needs.
    auto fullList = [this] { SetDaily({{1, 5}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}); };
    auto dayOneCleared = [this] {
        for (int id : {101, 102, 103}) SetRecord("GrowQuestData", id, 99, true);
        SetRecord("GrowQuestData", 104, 0, false);
    };
    // The rows run one after another on one player, and what a set-up stores stays for the rows
    // that follow. Several rows meet the other conditions on purpose, so that only the tested one
    // can refuse: quest 201 has 99 points, which leaves its locked day as the reason. A new row
    // should set whatever its refusal depends on.
    const Refused cases[] = {
        {"daily quest without an id", "GetDailyQuest", json::object(), fullList, ERR_CHECK_CONDITION},
        {"daily quest id as text", "GetDailyQuest", {{"questId", "1"}}, fullList, ERR_CHECK_CONDITION},
        {"unknown daily quest", "GetDailyQuest", {{"questId", 99}}, fullList, ERR_CHECK_CONDITION},
        {"daily quest not in today's list", "GetDailyQuest", {{"questId", 6}}, fullList, ERR_CHECK_CONDITION},
        {"daily quest one short", "GetDailyQuest", {{"questId", 2}}, [this] { SetDaily({{2, 1}}); },
         ERR_CHECK_CONDITION},
        {"an empty slot is no quest", "GetDailyQuest", {{"questId", -1}}, [this] { SetDaily({{-1, 0}}); },
         ERR_CHECK_CONDITION},
        {"refill without an empty slot", "UpdateDailyQuest", json::object(), fullList,
         GameError::ERR_QUEST_LIST_IS_FULL},
        {"refill short of gems", "UpdateDailyQuest", json::object(),
         [this] {
             // The empty slot makes a refill possible, and 10 free plus 9 paid gems make 19, one
             // below the price of 20.
             SetDaily({{-1, 0}, {2, 0}});
             SetCurrency("FC", 10);
             SetCurrency("PC", 9);
         },
         GameError::ERR_NOT_ENOUGH_GEM},
        {"quest chest one point short", "OpenDailyQuestChest", json::object(), [this] { SetDaily({{1, 0}}, 39); },
         GameError::ERR_NOT_ENOUGH_POINT},
        {"no quest chest left today", "OpenDailyQuestChest", json::object(), [this] { SetDaily({{1, 0}}, 500, 0); },
         ERR_CHECK_CONDITION},
        {"growth quest without an id", "GetGrowQuestItem", json::object(), {}, ERR_CHECK_CONDITION},
        {"unknown growth quest", "GetGrowQuestItem", {{"id", 999}}, {}, ERR_CHECK_CONDITION},
        {"growth quest of a locked day", "GetGrowQuestItem", {{"id", 201}},
         [this] { SetRecord("GrowQuestData", 201, 99); }, ERR_CHECK_CONDITION},
        {"growth quest not complete", "GetGrowQuestItem", {{"id", 103}}, [this] { SetRecord("GrowQuestData", 103, 4); },
         ERR_CHECK_CONDITION},
        {"growth quest card not in any deck", "GetGrowQuestItem", {{"id", 102}},
         [this] {
             SetRecord("GrowQuestData", 102, 1);   // the client's word; the decks say otherwise
             Store("Deck", {{"0", {0, 0, 0, 0, 0}}});
         },
         ERR_CHECK_CONDITION},
        {"growth quest taken", "GetGrowQuestItem", {{"id", 103}}, [this] { SetRecord("GrowQuestData", 103, 9, true); },
         ERR_ALREADY_BUY},
        {"day bonus without a day", "GetGrowQuestSpecialItem", json::object(), dayOneCleared, ERR_CHECK_CONDITION},
        {"day bonus of an unknown day", "GetGrowQuestSpecialItem", {{"day", 9}}, dayOneCleared, ERR_CHECK_CONDITION},
        {"day bonus with a quest untaken", "GetGrowQuestSpecialItem", {{"day", 1}}, dayOneCleared,
         ERR_CHECK_CONDITION},
        {"day bonus of a locked day", "GetGrowQuestSpecialItem", {{"day", 2}},
         [this] {
             // The day's quests are marked taken, so that the lock on day 2 is what refuses the
             // bonus.
             for (int id : {201, 202, 203, 204}) SetRecord("GrowQuestData", id, 99, true);
         },
         ERR_CHECK_CONDITION},
        {"day bonus taken", "GetGrowQuestSpecialItem", {{"day", 1}},
         [&] {
             // Adds the quest that dayOneCleared leaves open, so the refusal comes from the bonus
             // already recorded for day 1 and not from an untaken quest.
             dayOneCleared();
             SetRecord("GrowQuestData", 104, 1, true);
             Store("GrowQuestSpecialData", {{"1", true}});
         },
         ERR_ALREADY_BUY},
        {"achievement without an id", "GetAchievementItem", json::object(), {}, ERR_CHECK_CONDITION},
        {"achievement id as a float", "GetAchievementItem", {{"clearID", 1041.5}}, {}, ERR_CHECK_CONDITION},
        {"achievement not held", "GetAchievementItem", {{"clearID", 1042}}, [this] { SetRecord("AchievementData", 1041, 50); },
         ERR_CHECK_CONDITION},
        {"achievement short of its count", "GetAchievementItem", {{"clearID", 1041}},
         [this] { SetRecord("AchievementData", 1041, 9); }, ERR_CHECK_CONDITION},
        {"achievement taken", "GetAchievementItem", {{"clearID", 1041}},
         [this] { SetRecord("AchievementData", 1041, 10, true); }, ERR_ALREADY_BUY},
        {"state achievement the records do not reach", "GetAchievementItem", {{"clearID", 1001}},
         [this] { SetRecord("AchievementData", 1001, 10); }, ERR_CHECK_CONDITION},
        {"double with no special day today", "SpecialDailyRewardDouble", json::object(),
         [this] { mClock->Set(mClock->NowSeconds() + kDay); }, ERR_ALREADY_GOT_GIFT},
        {"coupon item of an unknown name", "GetCouponItem", {{"product_name", "Nothing"}}, {},
         GameError::ERR_WRONG_COUPON_NUMBER},
        {"coupon item without a name", "GetCouponItem", json::object(), {}, GameError::ERR_WRONG_COUPON_NUMBER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Calling an empty std::function throws, hence the check. The clock moved by the
        // special-day row stays a day ahead for the coupon rows after it.
        if (c.setUp) c.setUp();
        ExpectRefused(c.function, c.body, c.code);
    }
}

TEST_P(QuestClaimTest, ADailyQuestIsClaimedOnceForItsRowsReward) {
    SetDaily({{-1, 0}, {1, 7}, {2, 2}});   // quest 1: 7 of 5, 500 gold and 30 points
    const int64_t gold = Currency("GO");
    const int64_t goldLine = UserData("AchievementData")["1341"]["Point"];
    json reply = RunTwiceWithOneCallId("GetDailyQuest", {{"questId", 1}});
    EXPECT_EQ(reply["GetGold"], 500);
    EXPECT_EQ(reply["ResultGold"], gold + 500);
    EXPECT_EQ(Currency("GO"), gold + 500) << "granted once";
    // Quest 1 sat at index 1, and that index must now hold an empty slot; the list does not close
    // up.
    EXPECT_EQ(reply["DailyQuest"]["info"][1], (json{{"questId", -1}, {"point", 0}}));
    EXPECT_EQ(reply["DailyQuest"]["totalPoint"], 30);
    EXPECT_TRUE(reply.contains("Achievement"));
    EXPECT_EQ(Refusal("GetDailyQuest", {{"questId", 1}}), ERR_CHECK_CONDITION) << "its slot is empty now";

    // Gold from a claim counts for the gold achievement like any other gold.
    EXPECT_EQ(UserData("AchievementData")["1341"]["Point"], goldLine + 500);
}

TEST_P(QuestClaimTest, ARefillTakesTheGemsFreeFirstAndDealsAQuestNotSeenToday) {
    // Quests 1 and 2 start complete so that real calls can claim them. With slot 4 empty from the
    // beginning, the claims leave gaps at 0, 1 and 4.
    SetDaily({{1, 5}, {2, 2}, {3, 0}, {4, 0}, {-1, 0}});
    Run("GetDailyQuest", {{"questId", 1}});
    Run("GetDailyQuest", {{"questId", 2}});
    // Slots 0 and 1 are empty; quests 1 and 2 were claimed today, 3 to 4 are listed.
    SetCurrency("FC", 15);
    // Three refills at 20 gems cost 60. The first takes the 15 free gems and 5 paid ones, the
    // other two 20 paid each: 5 + 20 + 20 = 45, so 55 remain. The balances are set after the
    // claims, so quest rewards cannot shift these sums.
    SetCurrency("PC", 100);
    for (int round = 0; round < 3; ++round) {
        json reply = Run("UpdateDailyQuest");
        ASSERT_FALSE(reply.is_null());
        const json& info = reply["DailyQuest"]["info"];
        // Rounds 0 and 1 fill slots 0 and 1; round 2 jumps to slot 4, because slots 2 and 3 still
        // hold quests 3 and 4.
        EXPECT_NE(info[round == 2 ? 4 : round]["questId"], -1) << "the first empty slot is filled";
        std::set<int> seen;
        for (const auto& slot : info) {
            const int id = slot["questId"];
            // Two gaps can stand in the list at once, and their shared -1 would look like a
            // duplicate quest.
            if (id == -1) continue;
            EXPECT_TRUE(seen.insert(id).second) << "no quest twice in the list";
            EXPECT_NE(id, 1) << "claimed today";
            EXPECT_NE(id, 2) << "claimed today";
        }
    }
    EXPECT_EQ(Currency("FC"), 0) << "free gems go first";
    EXPECT_EQ(Currency("PC"), 100 - 45);
    // 55 paid gems are left, enough for another refill, so it is the full list that refuses.
    EXPECT_EQ(Refusal("UpdateDailyQuest"), GameError::ERR_QUEST_LIST_IS_FULL);
}

TEST_P(QuestClaimTest, QuestChestsOpenInPointOrderUntilTheLast) {
    // Quest 304 belongs to day 3, so the growth day is moved there before the chests open; its
    // counter is read at the end.
    SetStatistic("GrowQuestDay", 3);
    struct Step {
        int chestBefore, points, code, chestAfter;
    };
    // Chests 121, 122, 123 need 40, 80 and 120 points.
    const Step steps[] = {{121, 40, 0, 122}, {122, 79, GameError::ERR_NOT_ENOUGH_POINT, 122}, {122, 80, 0, 123},
                          {123, 200, 0, 0}, {0, 200, ERR_CHECK_CONDITION, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.chestBefore) + " at " + std::to_string(s.points));
        // Points and chest are written anew, so a step does not build on the one before. The
        // growth records are left alone, which lets quest 304 add up the three openings.
        SetDaily({{1, 0}}, s.points, s.chestBefore);
        json reply = Cloud(mPlayer, "OpenDailyQuestChest");
        EXPECT_EQ(GameErrorOf(Result(reply)), s.code);
        // Checked for refused steps as well, where the chest has to stay the same.
        EXPECT_EQ(UserData("DailyQuest")["chestId"], s.chestAfter);
        if (s.code == 0) {
            EXPECT_TRUE(Result(reply).contains("Chest"));
            EXPECT_EQ(Result(reply)["DailyQuest"]["chestId"], s.chestAfter);
        }
    }
    EXPECT_EQ(UserData("GrowQuestData")["304"]["Point"], 3) << "three quest chests opened (a day-3 quest)";
}

TEST_P(QuestClaimTest, GrowthQuestsAreJudgedByTheServerAndGrantedOnce) {
    // Quest 102: card 1000003 in a deck (the second one).
    Store("Deck", {{"0", {2000001, 0, 0, 0, 0}}, {"1", {0, 1000003, 0, 0, 0}}});
    const int64_t gold = Currency("GO");
    json reply = RunTwiceWithOneCallId("GetGrowQuestItem", {{"id", 102}});
    EXPECT_EQ(reply["GetGold"], 1000);
    EXPECT_EQ(Currency("GO"), gold + 1000);
    EXPECT_EQ(reply["GrowQuest"]["102"]["Clear"], true);
    EXPECT_TRUE(reply.contains("GrowQuestSpecialData"));
    EXPECT_EQ(Refusal("GetGrowQuestItem", {{"id", 102}}), ERR_ALREADY_BUY);

    // Quest 104: one shop chest, owed as a chest reward; counted by a real store purchase only.
    EXPECT_EQ(Refusal("GetGrowQuestItem", {{"id", 104}}), ERR_CHECK_CONDITION) << "a claim before completion";
    SetRecord("GrowQuestData", 104, 1);
    const json pending = UserData("PendingChests");
    // value() throws on anything but an object, so a record of another kind counts as nothing
    // owed. The count is taken before the claim, as a chest 103 may already be owed.
    const int owed = pending.is_object() ? pending.value("103", 0) : 0;
    reply = Run("GetGrowQuestItem", {{"id", 104}});
    EXPECT_EQ(reply["GetChest"], (json{{"103", 1}}));
    EXPECT_EQ(UserData("PendingChests")["103"], owed + 1);
}

TEST_P(QuestClaimTest, TheDayBonusGivesBothRewardsOnceEveryQuestOfTheDayIsTaken) {
    for (int id : {101, 102, 103, 104}) SetRecord("GrowQuestData", id, 99, true);
    const int64_t gems = Currency("FC");
    json reply = RunTwiceWithOneCallId("GetGrowQuestSpecialItem", {{"day", 1}});
    EXPECT_EQ(reply["GetFreeCash"], 100);
    // The call was sent twice, so a rise of 100 and not 200 shows that the second one paid
    // nothing.
    EXPECT_EQ(Currency("FC"), gems + 100);
    EXPECT_EQ(reply["GetCards"]["2000009"], 5);
    EXPECT_EQ(reply["GrowQuestSpecialData"]["1"], true);
    EXPECT_EQ(Refusal("GetGrowQuestSpecialItem", {{"day", 1}}), ERR_ALREADY_BUY);
}

TEST_P(QuestClaimTest, AnAchievementClaimOpensTheNextOfItsLineWithTheProgressSoFar) {
    SetRecord("AchievementData", 1041, 12);   // daily-dungeon tries: 12 of 10, counted
    json reply = RunTwiceWithOneCallId("GetAchievementItem", {{"clearID", 1041}});
    EXPECT_EQ(reply["GetFreeCash"], 20);
    EXPECT_EQ(reply["Achievement"]["1041"]["Clear"], true);
    // The whole 12 passes to the next record: the target of 10 is not subtracted and the count
    // does not restart.
    EXPECT_EQ(reply["Achievement"]["1042"], (json{{"ID", 1042}, {"Point", 12}, {"Clear", false}}));
    EXPECT_EQ(Refusal("GetAchievementItem", {{"clearID", 1041}}), ERR_ALREADY_BUY);

    // A stage line is judged from the stage records, whatever the record says.
    Store("CurrentStageList", {{"1010", {{"stageNum", 10}, {"starCount", 2}, {"level", 0}}}});
    // A single entry with stageNum 10 meets the target of 10, so it is the stage number that
    // counts and not the number of entries. The next of the line opens with the judged 10.
    reply = Run("GetAchievementItem", {{"clearID", 1001}});
    ASSERT_FALSE(reply.is_null());
    EXPECT_EQ(reply["Achievement"]["1002"]["Point"], 10);
}

TEST_P(QuestClaimTest, AClaimRefusedAfterJudgingWritesNoErrorLine) {
    // Three stages cleared: both state lines judge 3, short of their targets (5 and 10).
    Store("CurrentStageList", {{"1001", {{"stageNum", 1}, {"starCount", 3}, {"level", 0}}},
                               {"1002", {{"stageNum", 2}, {"starCount", 3}, {"level", 0}}},
                               {"1003", {{"stageNum", 3}, {"starCount", 3}, {"level", 0}}}});
    // Both records start at 0 while the stages judge 3. ExpectRefused compares snapshots, so a
    // refused claim must not leave the judged value behind either.
    SetRecord("GrowQuestData", 101, 0);
    SetRecord("AchievementData", 1001, 0);
    // Capturing starts after the preparation, so only lines logged by the two claims are counted.
    engine::LogCapture log;
    ExpectRefused("GetGrowQuestItem", {{"id", 101}}, ERR_CHECK_CONDITION);
    ExpectRefused("GetAchievementItem", {{"clearID", 1001}}, ERR_CHECK_CONDITION);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a client's refused claim is no error of the backend";
}

TEST_P(QuestClaimTest, TheSpecialRewardDoublesOnceOnTheDayItWasGranted) {
    // The set-up's reset granted special day 1 (50 gems).
    const int64_t gems = Currency("FC");
    json reply = RunTwiceWithOneCallId("SpecialDailyRewardDouble", json::object());
    EXPECT_EQ(reply["GetFreeCash"], 50);
    EXPECT_EQ(reply["DailyRewardNum"], 1);
    // The first 50 gems were already in the balance when it was read, so this rise is the doubled
    // part alone.
    EXPECT_EQ(Currency("FC"), gems + 50);
    EXPECT_EQ(Refusal("SpecialDailyRewardDouble"), ERR_ALREADY_GOT_GIFT);

    // The day has changed but its reset has not run, so there is no reward of the new day to
    // double yet. UpdateInit then grants special day 2, and the doubling pays that day's 3000
    // gold.
    mClock->Set(mClock->NowSeconds() + kDay);
    EXPECT_EQ(Refusal("SpecialDailyRewardDouble"), ERR_ALREADY_GOT_GIFT) << "before the day's reset";
    Run("UpdateInit");
    reply = Run("SpecialDailyRewardDouble");
    EXPECT_EQ(reply["DailyRewardNum"], 2);
    EXPECT_EQ(reply["GetGold"], 3000);
}

TEST_P(QuestClaimTest, ADoubledChestDayOwesItsChestTwiceAndBothOpen) {
    // The set-up granted day 1. Days 2 and 3 each get their own clock step and reset, which brings
    // the special reward to day 3.
    for (int day = 2; day <= 3; ++day) {
        mClock->Set(mClock->NowSeconds() + kDay);
        Run("UpdateInit");
    }
    // Special day 3: chest 104; the daily day 3 owes chest 102.
    json reply = Run("SpecialDailyRewardDouble");
    EXPECT_EQ(reply["DailyRewardNum"], 3);
    EXPECT_EQ(reply["GetChest"], (json{{"104", 1}}));
    // The reply names the one chest the doubling adds, while the stored record holds the totals:
    // chest 104 once from the reset and once from the doubling makes 2. Chest 102 comes from the
    // daily reward, which is not doubled.
    EXPECT_EQ(UserData("PendingChests"), (json{{"102", 1}, {"104", 2}}));
    // Each opening uses up one owed chest, so two succeed and the next call is refused.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Refusal("OpenDailyRewardChest", {{"chestId", 104}}), 0) << i;
    EXPECT_NE(Refusal("OpenDailyRewardChest", {{"chestId", 104}}), 0) << "no third chest";
}
