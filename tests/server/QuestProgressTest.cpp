/*
 * Sends progress events through a cloud function registered for the tests and reads the player's
 * stored daily, growth and achievement records back to see which quest types moved. SetUp
 * registers that function and zeroes the records; a test then stores whatever state it needs,
 * calls the function with an event number, and checks the reply, the stored records or both. The
 * records persist between calls, so a test that compares events one by one has to reset them in
 * between. The saving rule is tested with two further functions, because it needs calls that count
 * without reaching the usual end.
 */
#include <map>
#include <set>
#include <string>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/Database.h"
#include "server/CardPool.h"
#include "server/QuestProgress.h"

namespace {

using server::ProgressEvent;

// A player holding one daily quest of every type, every growth quest unlocked and every
// achievement, so each event shows all the quest types it moves.
class QuestProgressTest : public GameFunctionFixture {
protected:
    void SetUp() override {
        GameFunctionFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is checked again here
        // before mServer is used.
        if (IsSkipped()) return;
        // Counting comes first, then judging, then AddTo, so the reply carries the outcome of
        // both. An amount of 0 asks for the judging without adding to a counter; a missing amount
        // counts as 1.
        mServer->RegisterCloudFunction("TestCount", [](server::CloudContext& ctx, const json& args) {
            server::QuestProgress progress(ctx.Player());
            std::optional<ChestType> chest;
            if (args.contains("chest")) chest = static_cast<ChestType>(args["chest"].get<int>());
            progress.Count(static_cast<ProgressEvent>(args["event"].get<int>()), args.value("amount", 1), chest);
            progress.JudgeStoredRecords();
            json reply = json::object();
            progress.AddTo(reply);
            return server::CloudResult::Reply(reply);
        });
        ResetQuests();
    }
    // Daily quests and achievements are rebuilt from the data tables, one record per row. Growth
    // records keep their other members, such as Clear, and lose only their points.
    void ResetQuests() {
        json info = json::array();
        for (const auto& [id, row] : DataManager::DailyQuests()) info.push_back({{"questId", id}, {"point", 0}});
        Store("DailyQuest", {{"chestId", 121}, {"info", info}, {"totalPoint", 0}, {"freeUpdate", 0}});
        json achievements = json::object();
        for (const auto& [id, row] : DataManager::Achievements())
            achievements[std::to_string(id)] = {{"ID", id}, {"Point", 0}, {"Clear", false}};
        Store("AchievementData", achievements);
        json grow = UserData("GrowQuestData");
        for (auto& [key, record] : grow.items()) record["Point"] = 0;
        Store("GrowQuestData", grow);
        // Growth quests of a later day than this do not count, so day 5 has to be set again after
        // a test lowers it.
        SetStatistic("GrowQuestDay", 5);
    }

    // Quest types whose progress is above 0, by record.
    struct Moved {
        // Types are kept rather than ids, so several quests of one type give one entry and the
        // size of a point is lost.
        std::set<DailyQuestType> daily;
        std::set<GrowQuestType> grow;
        std::set<AchievementType> achievements;
        bool operator==(const Moved&) const = default;
    };
    // Looks up the type of each record with points by its id. The result of Find is used directly,
    // so such a record needs a row in its table.
    Moved Counted() {
        Moved moved;
        const json daily = UserData("DailyQuest"), grow = UserData("GrowQuestData"),
                   achievements = UserData("AchievementData");
        for (const auto& slot : daily["info"])
            if (slot["point"].get<int>() > 0) moved.daily.insert(DataManager::DailyQuests().Find(slot["questId"])->QuestType);
        for (const auto& [key, record] : grow.items())
            if (record["Point"].get<int>() > 0) moved.grow.insert(DataManager::GrowQuests().Find(record["ID"])->QuestType);
        for (const auto& [key, record] : achievements.items())
            if (record["Point"].get<int>() > 0)
                moved.achievements.insert(DataManager::Achievements().Find(record["ID"])->AchievementType);
        return moved;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(QuestProgressTest);

TEST_P(QuestProgressTest, EachServedEventMovesExactlyItsQuestTypes) {
    Run("TestCount", {{"event", static_cast<int>(ProgressEvent::HeartsSpent)}});   // a first call judges the states
    const Moved states = Counted();
    struct Case {
        const char* what;
        ProgressEvent event;
        std::optional<ChestType> chest;
        // What the event itself moves; types that already have points from stored records are
        // added in the loop.
        Moved moved;
    };
    using D = DailyQuestType;
    using G = GrowQuestType;
    using A = AchievementType;
    // Each moved list names daily, growth and achievement types in that order. The two chest cases
    // share an event and differ by chest alone: Wood also moves OpenWoodPot, Diamond does not.
    const Case cases[] = {
        {"a stage cleared", ProgressEvent::StageCleared, {}, {{D::StageClear}, {}, {}}},
        {"a wood chest opened", ProgressEvent::ChestOpened, ChestType::Wood, {{D::OpenChest}, {}, {A::OpenWoodPot}}},
        {"a diamond chest opened", ProgressEvent::ChestOpened, ChestType::Diamond, {{D::OpenChest}, {}, {}}},
        {"a card upgraded", ProgressEvent::CardUpgraded, {}, {{D::Upgrade}, {}, {}}},
        {"two cards merged", ProgressEvent::CardsMerged, {}, {{D::Synthesis}, {G::Synthesis}, {}}},
        {"a sweep", ProgressEvent::AutoCleared, {}, {{D::StageAutoClear}, {G::AutoClear}, {A::AutoClear}}},
        {"an endless-wave start", ProgressEvent::InfiniteWaveStarted, {}, {{D::PlayInfiniteWave}, {}, {A::InfiniteWaveTry}}},
        {"gold gained", ProgressEvent::GoldGained, {}, {{}, {}, {A::GetGold}}},
        {"a PVP battle", ProgressEvent::PvpPlayed, {}, {{}, {G::PVP_Play}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetQuests();
        // Settles the quests judged from stored records after the reset, so the next call starts
        // from their current values and its reply shows what the event changed.
        Run("TestCount", {{"event", static_cast<int>(ProgressEvent::HeartsSpent)}, {"amount", 0}});
        // Counted tells only whether a point is above 0, so the 3 proves that a type moved, not by
        // how much.
        json body = {{"event", static_cast<int>(c.event)}, {"amount", 3}};
        if (c.chest) body["chest"] = static_cast<int>(*c.chest);
        json reply = Run("TestCount", body);
        Moved moved = Counted();
        Moved expected = c.moved;
        // Growth and achievement types from the baseline are expected in each case. Daily types
        // are not merged, so a stray daily count fails the comparison.
        expected.grow.insert(states.grow.begin(), states.grow.end());
        expected.achievements.insert(states.achievements.begin(), states.achievements.end());
        EXPECT_EQ(moved.daily, expected.daily);
        EXPECT_EQ(moved.grow, expected.grow);
        EXPECT_EQ(moved.achievements, expected.achievements);
        // Gold gained, for example, has an empty daily set, so its reply must leave DailyQuest
        // out.
        EXPECT_EQ(reply.contains("DailyQuest"), !c.moved.daily.empty()) << "an answer carries what changed";
    }
}

TEST_P(QuestProgressTest, StateQuestsAreJudgedFromTheStoredRecords) {
    // Stage 8 was tried twice but has no stars, so the furthest clear is stage 7, with one star.
    Store("CurrentStageList", {{"1001", {{"stageNum", 1}, {"starCount", 3}, {"level", 0}}},
                               {"1007", {{"stageNum", 7}, {"starCount", 1}, {"level", 0}}},
                               {"1008", {{"stageNum", 8}, {"starCount", 0}, {"level", 0}, {"tryCount", 2}}}});
    Store("Deck", {{"0", {1000003, 0, 0, 0, 0}}, {"1", {0, 0, 0, 0, 0}}});
    json reply = Run("TestCount", {{"event", static_cast<int>(ProgressEvent::HeartsSpent)}, {"amount", 0}});
    json grow = reply["GrowQuest"], achievements = reply["Achievement"];
    EXPECT_EQ(grow["101"]["Point"], 7) << "the furthest Easy stage cleared, not tried";
    EXPECT_EQ(grow["102"]["Point"], 1) << "card 1000003 is in a deck";
    EXPECT_EQ(achievements["1001"]["Point"], 7);
    EXPECT_EQ(achievements["1011"]["Point"], 0) << "nothing cleared on Normal";
    // The judged value must be stored as well as sent in the reply.
    EXPECT_EQ(UserData("GrowQuestData")["101"]["Point"], 7);

    // A judged quest can go down: with the card gone its point returns from 1 to 0 instead of
    // keeping its best value.
    Store("Deck", {{"0", {0, 0, 0, 0, 0}}});
    reply = Run("TestCount", {{"event", static_cast<int>(ProgressEvent::HeartsSpent)}, {"amount", 0}});
    EXPECT_EQ(reply["GrowQuest"]["102"]["Point"], 0) << "taken out of the deck again";
}

TEST_P(QuestProgressTest, CardLevelLinesCountTheCardsOfTheirGradeAtTheirLevelOrAbove) {
    // Two normal cards are needed to put one on each side of the level 5 line.
    const int normal1 = server::CardsOfGrade(GradeType::Normal).at(0), normal2 = server::CardsOfGrade(GradeType::Normal).at(1);
    const int rare = server::CardsOfGrade(GradeType::Rare).at(0), unique = server::CardsOfGrade(GradeType::Unique).at(0);
    const int legend = server::CardsOfGrade(GradeType::Legend).at(0);
    json cards = json::object();
    // Card 4242 is not picked from a grade's pool. At level 30 it would pass each line below, so
    // the lines expecting 0 also show that it is not counted there.
    for (auto [id, level] : {std::pair{normal1, 5}, {normal2, 4}, {rare, 27}, {unique, 9}, {legend, 12}, {4242, 30}})
        cards[std::to_string(id)] = {{"Id", id}, {"Level", level}, {"CardPiece", 0}};
    Store("CardData", cards);
    const json achievements = Run("TestCount", {{"event", static_cast<int>(ProgressEvent::HeartsSpent)}, {"amount", 0}})["Achievement"];
    // One card can count on several lines: the rare card at 27 meets both level 7 and level 27.
    // The legend card at 12 meets 12 but misses 17.
    const struct {
        const char* id;
        int point;
        const char* why;
    } lines[] = {{"1111", 1, "normal level 5: the card at 5 counts, the one at 4 does not"},
                 {"1121", 0, "normal level 10: neither, and no other grade counts"},
                 {"1161", 1, "rare level 7"},
                 {"1201", 1, "rare level 27: its level exactly"},
                 {"1211", 0, "unique level 10: the unique card is at 9"},
                 {"1251", 1, "legend level 12"},
                 {"1261", 0, "legend level 17"}};
    for (const auto& line : lines) EXPECT_EQ(achievements[line.id]["Point"], line.point) << line.why;
}

TEST_P(QuestProgressTest, ClaimedAndLockedQuestsStayAsTheyAre) {
    json grow = UserData("GrowQuestData");
    grow["401"]["Clear"] = true;   // day 4 PVP quest, claimed
    Store("GrowQuestData", grow);
    SetStatistic("GrowQuestDay", 1);
    Run("TestCount", {{"event", static_cast<int>(ProgressEvent::PvpPlayed)}});
    Run("TestCount", {{"event", static_cast<int>(ProgressEvent::CardsMerged)}});
    EXPECT_EQ(UserData("GrowQuestData")["302"]["Point"], 0) << "day 3 is not unlocked";
    // With day 4 unlocked, the Clear flag is what still holds quest 401 at 0; on day 1 the lock
    // alone would have done so.
    SetStatistic("GrowQuestDay", 5);
    Run("TestCount", {{"event", static_cast<int>(ProgressEvent::PvpPlayed)}});
    EXPECT_EQ(UserData("GrowQuestData")["401"]["Point"], 0) << "claimed";
}

TEST_P(QuestProgressTest, TheShamansHitPointsFollowTheBattlesRuleWithSkins) {
    // The battle's rule: the account level's Hp plus the upgrade row of skins + heart level - 1.
    Store("ShamanUpgradeData", {{"Heart", 2}, {"Attacker", 0}, {"Tanker", 0}, {"Helper", 0}});
    const int accountHp = DataManager::Stats().Find(1)->Hp;
    struct Case {
        json skins;
        int upgradeRow;   // 0: none added
    };
    // With heart level 2, one skin gives row 1 + 2 - 1 = 2 and two skins give row 3. The second
    // skin counts even though its inner flag is false.
    const Case cases[] = {{json{{"1", {{"1", true}}}}, 2}, {json{{"1", {{"1", true}}}, {"2", {{"1", false}}}}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skins.dump());
        Store("SkinID", c.skins);
        json reply = Run("TestCount", {{"event", static_cast<int>(ProgressEvent::HeartsSpent)}, {"amount", 0}});
        EXPECT_EQ(UserData("AchievementData")["1301"]["Point"],
                  accountHp + DataManager::ShamanUpgrades().Find(c.upgradeRow)->BuffHp);
    }
}

// A call that counts and then loses its transaction to another process runs again; the lost run's
// counts were never meant to be saved, so only a function that forgets to save is logged.
TEST_P(QuestProgressTest, OnlyCountsAFinishedCallForgotToSaveAreLoggedAsAnError) {
    // Lives outside the cloud function, so the count survives the lost transaction and the rerun
    // knows it is the second.
    int runs = 0;
    mServer->RegisterCloudFunction("CountThenLose", [&runs](server::CloudContext& ctx, const json&) {
        server::QuestProgress progress(ctx.Player());
        progress.Count(ProgressEvent::HeartsSpent, 1, std::nullopt);
        // Thrown after Count and before AddTo, so progress is destroyed with a count still
        // pending.
        if (++runs == 1) throw server::TransactionConflict("could not serialize access");
        json reply = json::object();
        progress.AddTo(reply);
        return server::CloudResult::Reply(reply);
    });
    mServer->RegisterCloudFunction("CountAndForget", [](server::CloudContext& ctx, const json&) {
        server::QuestProgress progress(ctx.Player());
        progress.Count(ProgressEvent::HeartsSpent, 1, std::nullopt);
        return server::CloudResult::Nothing();
    });
    // One capture spans both calls, so the check for no error has to come before CountAndForget
    // runs.
    engine::LogCapture log;
    Run("CountThenLose");
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "never saved"));
    Run("CountAndForget");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "never saved"));
}

}  // namespace
