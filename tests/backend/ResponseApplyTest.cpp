/*
 * Feeds server answers, written as JSON, through ResponseBase::Create and Apply and checks what
 * they leave in the player model. A table of cases covers the wallet, experience and level: each
 * starts from the same known values, applies one answer and compares all seven totals. The other
 * tests follow single effects, such as events raised, stage lists, endless-wave records, the daily
 * reset, slide notices and achievements. A rule runs through most of them: a member present in the
 * answer is taken, and one left out keeps what the model has.
 */
#include "ModelFixture.h"

#include "backend/ResponseBase.h"
#include "backend/ResponseBattles.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/ResponseStore.h"

namespace {

// The seven numbers that answers may change. The order matters, as Of and the rows of the table
// fill them by position.
struct Totals {
    int gold, freeCash, payCash, heart, bead, exp, level;
};

Totals Of(const UserManager& m) {
    return {m.Currency.Gold, m.Currency.FreeCash, m.Currency.PayCash, m.Currency.Heart, m.Currency.UpgradeBead,
            m.CurrentExp,    m.Level};
}

// Sets the starting point for each row: 100, 10, 5, 20, 3, 40, 4 in the order of Totals. None of
// them is 0, so a total of 0 taken from an answer can be told from one that was ignored.
void Known(UserManager& m) {
    m.Currency = CurrencyData{};
    m.Currency.Gold = 100;
    m.Currency.FreeCash = 10;
    m.Currency.PayCash = 5;
    m.Currency.Heart = 20;
    m.Currency.UpgradeBead = 3;
    m.CurrentExp = 40;
    m.Level = 4;
}

// One row: the area is used only in the test's name, the function selects the response type, and
// expected holds all seven totals, including those that must not move.
struct Case {
    const char* area;
    const char* function;
    const char* answer;
    Totals expected;
};

// Joins the model fixture with the parameter, so each row runs on a model set up for it.
class ResponseTotalsTest : public ModelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ResponseTotalsTest, AppliesTheServerTotals) {
    const Case& c = GetParam();
    Known(*model);
    auto response = ResponseBase::Create(c.function, engine::Json::parse(c.answer));
    // Create gives an empty pointer for an unknown function or an answer it cannot read, so this
    // comes before Apply.
    ASSERT_TRUE(response) << c.function;
    response->Apply();
    Totals t = Of(*model);
    EXPECT_EQ(t.gold, c.expected.gold);
    EXPECT_EQ(t.freeCash, c.expected.freeCash);
    EXPECT_EQ(t.payCash, c.expected.payCash);
    EXPECT_EQ(t.heart, c.expected.heart);
    EXPECT_EQ(t.bead, c.expected.bead);
    EXPECT_EQ(t.exp, c.expected.exp);
    EXPECT_EQ(t.level, c.expected.level);
}

// Some totals count only with their grant. In EndDailyDungeonBattle, GetGold 0 leaves gold at 100
// although Gold says 900, while GetFreeCash 2 lets FreeCash 12 through. BuyBellItem treats beads
// likewise: GetBead 0 ignores 9, GetBead 2 takes 5. The new total is set, not added:
// PurchasePayCash with only GetCash 100 leaves 5 paid gems. In OpenChargeChest the outer FreeCash
// 8 wins over the chest's 40.
INSTANTIATE_TEST_SUITE_P(
    Areas, ResponseTotalsTest,
    ::testing::Values(
        // Totals the answer holds are taken, 0 included (our backend sends the totals it holds);
        // members left out keep the model's values.
        // Battles: an answer that empties the wallet shows it empty; a level-up may land on 0 experience.
        Case{"battle", "EndBattle", R"({"Gold":0,"FreeCash":0,"Heart":0,"IsLevelUp":false,"Exp":40,"Level":4})",
             {0, 0, 5, 0, 3, 40, 4}},
        Case{"battle", "EndBattle", R"({"GetGold":0,"IsLevelUp":false})", {100, 10, 5, 20, 3, 40, 4}},
        Case{"battle", "EndBattle", R"({"Gold":250,"FreeCash":12,"Heart":19,"Exp":55})", {250, 12, 5, 19, 3, 55, 4}},
        Case{"battle", "EndBattle", R"({"IsLevelUp":true,"Exp":0,"Level":5})", {100, 10, 5, 20, 3, 0, 5}},
        Case{"battle", "StageAutoClear", R"({"Heart":0,"Gold":0})", {0, 10, 5, 0, 3, 40, 4}},
        Case{"battle", "EndDailyDungeonBattle", R"({"GetGold":0,"Gold":900,"GetFreeCash":2,"FreeCash":12,"RemainCount":1})",
             {100, 12, 5, 20, 3, 40, 4}},
        Case{"battle", "StartStageBattle", R"({"Heart":17,"DailyQuest":{}})", {100, 10, 5, 17, 3, 40, 4}},
        Case{"battle", "ContinueGameWithGem", R"({"FreeCash":0,"PayCash":1})", {100, 0, 1, 20, 3, 40, 4}},
        // Chests: totals of 0 are taken; the charge chest ends on the answer's own gems.
        Case{"chest", "OpenStageChest", R"({"Chest":{"Gold":0,"FreeCash":0}})", {0, 0, 5, 20, 3, 40, 4}},
        Case{"chest", "OpenStageChest", R"({"Chest":{"GetGold":0}})", {100, 10, 5, 20, 3, 40, 4}},
        Case{"chest", "OpenStageChest", R"({"Chest":{"Gold":300,"FreeCash":15}})", {300, 15, 5, 20, 3, 40, 4}},
        Case{"chest", "OpenChargeChest", R"({"Chest":{"FreeCash":40,"GetFreeCash":30},"FreeCash":8,"PayCash":2})",
             {100, 8, 2, 20, 3, 40, 4}},
        // Store: the paid gems the answer holds; beads only when granted.
        Case{"store", "PurchasePayCash", R"({"GetCash":100,"PayCash":0})", {100, 10, 0, 20, 3, 40, 4}},
        Case{"store", "PurchasePayCash", R"({"GetCash":100})", {100, 10, 5, 20, 3, 40, 4}},
        Case{"store", "PurchasePayCash", R"({"GetCash":100,"PayCash":105})", {100, 10, 105, 20, 3, 40, 4}},
        Case{"store", "BuyBellItem", R"({"GetBead":0,"UpgradeBead":9,"HonorBell":4})", {100, 10, 5, 20, 3, 40, 4}},
        Case{"store", "BuyBellItem", R"({"GetBead":2,"UpgradeBead":5,"Gold":0,"Heart":25})", {0, 10, 5, 25, 5, 40, 4}},
        Case{"store", "RechargeHeart", R"({"PayCash":0,"FreeCash":0,"Heart":30})", {100, 0, 0, 30, 3, 40, 4}},
        Case{"store", "PurchasePackages", R"({"GetPayCash":0,"PayCash":0,"GetGold":500,"Gold":600,"GetHeart":0,"Heart":0})",
             {600, 10, 5, 20, 3, 40, 4}},
        Case{"store", "BuyInfiniteWavePayReward", R"({"PayCash":0,"FreeCash":2})", {100, 2, 0, 20, 3, 40, 4}},
        // Cards: a merge that spends the last gold shows none left.
        Case{"cards", "DoSynthesis", R"({"Gold":0,"DailyQuest":{}})", {0, 10, 5, 20, 3, 40, 4}},
        Case{"cards", "BuyUpgradeBead", R"({"UpgradeBead":8,"FreeCash":1,"PayCash":0})", {100, 1, 0, 20, 8, 40, 4}},
        Case{"cards", "Upgrade", R"({"Card":{"Id":2000001,"Level":2},"Gold":60,"Exp":48,"Level":4,"DailyQuest":{}})",
             {60, 10, 5, 20, 3, 48, 4}},
        // Quests.
        Case{"quests", "GetDailyQuest", R"({"DailyQuest":{},"ResultGold":0,"ResultFreeCash":30})", {0, 30, 5, 20, 3, 40, 4}},
        Case{"quests", "GetDailyQuest", R"({"DailyQuest":{},"Heart":23,"GetBead":1,"UpgradeBead":4})",
             {100, 10, 5, 23, 4, 40, 4}},
        Case{"quests", "GetDailyQuest", R"({"DailyQuest":{},"Heart":0,"GetBead":0,"UpgradeBead":7})",
             {100, 10, 5, 0, 3, 40, 4}},
        Case{"quests", "GetAchievementItem", R"({"FreeCash":0,"Gold":150,"GetBead":1,"UpgradeBead":4})",
             {150, 0, 5, 20, 4, 40, 4}},
        Case{"quests", "SpecialDailyRewardDouble", R"({"FreeCash":20,"Heart":0,"GetBead":0,"UpgradeBead":9})",
             {100, 20, 5, 0, 3, 40, 4}},
        Case{"quests", "ChangeNickname", R"({"FreeCash":4,"PayCash":0})", {100, 4, 0, 20, 3, 40, 4}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Several rows share a function, so the index keeps the names unique; the first is
        // battle_EndBattle_0.
        return std::string(info.param.area) + "_" + info.param.function + "_" + std::to_string(info.index);
    });

// Members are optional for each known function: an empty object still gives a response. An unknown
// name, or a member of the wrong type such as text for Gold, gives none.
TEST_F(ModelTest, EveryKnownFunctionReadsAnEmptyAnswer) {
    for (const auto& name : ResponseBase::KnownFunctions()) {
        auto response = ResponseBase::Create(name, engine::Json::object());
        EXPECT_TRUE(response) << name;
    }
    EXPECT_FALSE(ResponseBase::Create("NoSuchFunction", engine::Json::object()));
    EXPECT_FALSE(ResponseBase::Create("EndBattle", engine::Json::parse(R"({"Gold":"lots"})")));
}

// IsError does two things for an answer with an error code: it returns true and passes the code to
// the ShowGameError hook.
TEST_F(ModelTest, GameErrorPairIsRead) {
    auto response = ResponseBase::Parse<ResponseSimple>(engine::Json::parse(R"({"cloudScriptErrorCode":50003,"stack":1})"));
    ASSERT_TRUE(response);
    int shown = 0;
    ResponseErrorController::ShowGameError = [&](int code) { shown = code; };
    EXPECT_TRUE(response->IsError());
    EXPECT_EQ(shown, 50003);
    // The hook refers to a local variable, so it is cleared before that variable goes out of
    // scope.
    ResponseErrorController::ShowGameError = nullptr;
}

// Events of one value raised while `action` runs.
int CountEvents(GAME_EVENT value, std::function<void()> action) {
    // Shared with the handler, which stays registered after this function has returned and so
    // cannot refer to a local.
    auto counter = std::make_shared<int>(0);
    EventManager::registerEventProcessor(nullptr, value, 0, [counter](const EventPtr&) { ++*counter; });
    action();
    // Taken before the counter is overwritten below.
    int raised = *counter;
    *counter = -1000;  // the handler stays until the next reset; later raises no longer count here
    return raised;
}

// The same answer goes to both functions. Each may update the grow quests, but only the reverse
// battle's end raises the event; the stage battle stores the 2 points silently.
TEST_F(ModelTest, GrowEventOnReverseEndOnly) {
    const char* answer = R"({"GrowQuest":{"1":{"ID":1,"Point":2,"Clear":false}}})";
    int stage = CountEvents(GAME_EVENT::UPDATE_GROW_QUEST,
                            [&] { ResponseBase::Create("EndBattle", engine::Json::parse(answer))->Apply(); });
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(model->GrowQuests[1].Point, 2);
    int reverse = CountEvents(GAME_EVENT::UPDATE_GROW_QUEST,
                              [&] { ResponseBase::Create("EndReverseBattle", engine::Json::parse(answer))->Apply(); });
    EXPECT_EQ(reverse, 1);
}

TEST_F(ModelTest, BattleEndStagesGoToTheirOwnList) {
    ResponseBase::Create("EndBattle", engine::Json::parse(R"({"Stages":{"1003":{"stageNum":3,"level":0,"starCount":3}}})"))
        ->Apply();
    ResponseBase::Create("EndReverseBattle",
                         engine::Json::parse(R"({"Stages":{"11001":{"stageNum":1,"level":0,"starCount":1}}})"))
        ->Apply();
    // Stage 1003 makes 3 the current easy stage, and 11001 makes 1 the current reverse stage. The
    // one record in the stage list shows that the reverse stage was not put there too.
    EXPECT_EQ(model->CurrentStage(StageLevel::Easy), 3);
    EXPECT_EQ(model->CurrentReverseStage(StageLevel::Easy), 1);
    EXPECT_EQ(model->AllStageRecords().size(), 1u);
}

TEST_F(ModelTest, EndlessWaveEndKeepsBestAndTakenReward) {
    struct WaveCase {
        int best, today, wave, wantBest, wantToday;
    };
    // With wave 12, a best of 15 stays and today's 10 rises to 12; a best of 5 becomes 12. A count
    // of -1 for today marks a reward already taken and must stay -1, or the reward could be taken
    // again.
    for (auto c : {WaveCase{15, 10, 12, 15, 12}, WaveCase{15, -1, 12, 15, -1}, WaveCase{5, 3, 12, 12, 12}}) {
        model->MaxInfiniteWave = c.best;
        model->TodayInfiniteWaveClearCount = c.today;
        // DailyQuest is optional, so it is given a value before its points are set.
        model->DailyQuest = QuestData{};
        model->DailyQuest->Point = 77;
        ResponseBase::Create("EndInfiniteWaveBattle", engine::Json{{"InfiniteWave", c.wave}})->Apply();
        EXPECT_EQ(model->MaxInfiniteWave, c.wantBest);
        EXPECT_EQ(model->TodayInfiniteWaveClearCount, c.wantToday);
        EXPECT_EQ(model->DailyQuest->Point, 77);  // no quests in the answer: kept
    }
}

TEST_F(ModelTest, FirstFailChestSetsTheFlagEvenWhenEmpty) {
    auto response = ResponseBase::Create("OpenFirstFailChest", engine::Json::object());
    // Apply returns the coroutine that would merge the cards; with no cards in the answer it is
    // not running, but the flag is set all the same.
    engine::Coroutine cards = response->Apply();
    EXPECT_TRUE(model->IsFirstFail);
    EXPECT_FALSE(cards.State());  // no cards, no merge
}

TEST_F(ModelTest, ShamanPassOwnership) {
    model->HasShamanPass = true;
    // Ownership follows the number in the answer, so 0 takes away a pass the model had.
    ResponseBase::Create("PurchasePayShamanPass", engine::Json{{"ShamanPass", 0}})->Apply();
    EXPECT_FALSE(model->HasShamanPass);
}

TEST_F(ModelTest, DailyResetRefillsTicketsAndResetsTheDay) {
    std::optional<engine::DateTime> saved;
    PlayerModelServices::SetLastLoginTime = [&](engine::DateTime t) { saved = t; };
    model->Currency.PVPTicket = 0;
    // The mark for a reward already taken; a new day must bring it back to 0.
    model->TodayInfiniteWaveClearCount = -1;
    model->IsBuyDailyPayPackage = true;
    // A grow quest that neither answer mentions, to tell keeping the list from replacing it.
    model->GrowQuests[9] = AchievementData{9, 1, false};
    auto reset = engine::Json::parse(R"({"Time":"2026-03-01T00:00:00.0000000Z","DailyQuest":{"totalPoint":0},
        "DailySummon":{"freeChest":{"1":false},"cards":{}},"DailyDungeonRemainCount":3,"GrowQuestDay":4})");
    ResponseBase::Create("UpdateInit", reset)->Apply();
    // The refill comes from the game settings, as the answer holds no ticket count.
    EXPECT_EQ(model->Currency.PVPTicket, DataManager::GameSettings().PVPTicketRecharge);
    EXPECT_EQ(model->TodayInfiniteWaveClearCount, 0);
    EXPECT_FALSE(model->IsBuyDailyPayPackage);
    EXPECT_EQ(model->DailyDungeonPlayCount, 3);
    EXPECT_EQ(model->GrowQuestDay, 4);
    EXPECT_EQ(model->GrowQuests.count(9), 1u);  // no grow quests in the answer: kept
    ASSERT_TRUE(saved);
    // The saved login time is the model's own refresh time, in local time although the answer gave
    // it in UTC.
    EXPECT_EQ(*saved, model->RefreshTime);
    EXPECT_EQ(saved->Kind(), engine::DateTimeKind::Local);

    // Once the answer has grow quests, they replace the whole list and are not merged into it, so
    // quest 9 goes.
    reset["GrowQuest"] = engine::Json::parse(R"({"1":{"ID":1,"Point":0,"Clear":false}})");
    ResponseBase::Create("UpdateInit", reset)->Apply();
    EXPECT_EQ(model->GrowQuests.count(9), 0u);
}

TEST_F(ModelTest, QuestAndPassNoticesAfterApply) {
    std::vector<std::pair<SlideNoticeKind, std::string>> slides;
    PlayerModelServices::QueueSlideMessage = [&](SlideNoticeKind k, const std::string& t) { slides.emplace_back(k, t); };
    // Gives a pattern for 10020 and the number itself for other texts, so the notice shows which
    // ids were looked up: "Done: {0}" with T360001.
    PlayerModelServices::GetText = [](int id) { return id == 10020 ? std::string("Done: {0}") : "T" + std::to_string(id); };
    // Quest 1 needs 5 points; pass step 1 needs 3.
    auto answer = engine::Json::parse(R"({"Heart":5,"DailyQuest":{"info":[{"questId":1,"point":5},{"questId":2,"point":0}]},
        "ShamanPass":{"1":{"id":1,"progress":3,"isNormalBuy":false}}})");
    int marks = CountEvents(GAME_EVENT::MAIN_SHAMANPASS_EXCLAMATION_CHECK,
                            [&] { ResponseBase::Create("StartStageBattle", answer)->Apply(); });
    EXPECT_EQ(marks, 1);
    // Quest 1 has its 5 points and pass step 1 its 3, so each gives a slide; quest 2 has 0 points
    // and gives none. The pass is announced before the quest.
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].first, SlideNoticeKind::ShamanPass);
    EXPECT_EQ(slides[1].first, SlideNoticeKind::DailyQuest);
    EXPECT_EQ(slides[1].second, "Done: T360001");
}

}  // namespace

TEST_F(ModelTest, AChestAnswerWithoutAchievementsKeepsTheOnesShown) {
    for (const char* function : {"OpenChest", "OpenStageChest", "OpenPackageChest", "OpenStarChest"}) {
        SCOPED_TRACE(function);
        // Set again for each function, because the second answer below leaves quest 7 at 4 points.
        model->Achivements = {{7, {7, 3, false}}};
        auto without = ResponseBase::Create(function, engine::Json::parse(R"({"Chest":{"Id":103},"DailyQuest":{}})"));
        ASSERT_TRUE(without);
        without->Apply();
        ASSERT_EQ(model->Achivements.size(), 1u) << "left out: kept";
        EXPECT_EQ(model->Achivements.at(7).Point, 3);
        auto with = ResponseBase::Create(
            function, engine::Json::parse(R"({"Chest":{"Id":103},"DailyQuest":{},"Achievement":{"7":{"ID":7,"Point":4}}})"));
        ASSERT_TRUE(with);
        with->Apply();
        EXPECT_EQ(model->Achivements.at(7).Point, 4) << "present: taken";
    }
}
