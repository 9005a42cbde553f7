// Analytics events: the exact names, parameters, parameter forms and order of a run of game
// events, and the attribution events sent before two of them.
#include "ServiceFixture.h"

#include "backend/AnalyticsHelper.h"
#include "backend/AnalyticsService.h"
#include "backend/AppsFlyerManager.h"
#include "backend/AttributionService.h"
#include "backend/UserManager.h"
#include "data/StageRows.h"
#include "framework/GameSaveData.h"
#include "framework/OptionSaveData.h"

namespace {

// Calls the analytics helper for a series of game events and compares the complete log files with
// the expected lines. SetUp connects the helper to a save record, an option record and a stage row
// owned by the fixture, and fills a player model whose level, cards and decks supply the
// parameters. Some calls also pass through the attribution manager, which writes a log of its own,
// so the first test reads both.
class AnalyticsHelperTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceContext::GameSave = [this] { return &mGameSave; };
        ServiceContext::Options = [this] { return &mOptions; };
        // The flag is ignored, so normal and reverse stages get the same row.
        ServiceContext::NextBattleStage = [this](bool) { return &mStage; };
        auto managers = engine::GameObject::Create("Managers");
        managers->AddComponent<AppsFlyerManager>();
        mModel = managers->AddComponent<UserManager>();
        mManagers = managers;
        mModel->ID = "P-0042";
        mModel->Level = 7;
        mModel->CurrentExp = 120;
        mModel->HasCard[2000001].Level = 3;
        mModel->HasCard[1000003].Level = 5;
        mModel->HasCard[3000002].Level = 1;
        // Deck 0 differs from deck 1 on purpose: a clear that read the wrong deck would report
        // only Card0.
        mModel->Decks[0] = {2000001, 0, 0, 0, 0};
        // Slots 1 and 4 are empty. A clear skips them but keeps the slot numbers, so it reports
        // Card0, Card2 and Card3 with levels 3, 5 and 1.
        mModel->Decks[1] = {2000001, 0, 1000003, 3000002, 0};
        // Selects the second deck, as the index counts from 0.
        mGameSave.LastedSelectTeamIndex = 1;
        // The attribution event for a clear takes its number from this row, so it has to match the
        // 12 passed to the helper.
        mStage.Stage = 12;
        mStage.Chapter = Chapter::Cemetery;
    }
    // Turns the whole file into one array, so an extra, missing or misplaced line fails the
    // comparison.
    engine::Json Log(const char* file) const { return engine::Json(LogLines(file)); }

    GameSaveData mGameSave;
    OptionSaveData mOptions;
    StageProto mStage;
    engine::GameObjectPtr mManagers;
    UserManager* mModel = nullptr;
};

TEST_F(AnalyticsHelperTest, ARunOfGameEventsIsLoggedWithExactNamesAndParameters) {
    // Writes three lines: the user id, then the account level and experience as user properties.
    AnalyticsHelper::SetUserID();
    AnalyticsHelper::LogBootstrap(2, "Agreement");
    AnalyticsHelper::LogStageStart(12);
    AnalyticsHelper::LogStageClear(12);
    AnalyticsHelper::LogStageSweep(12, 3);
    AnalyticsHelper::LogStageFail(13);
    AnalyticsHelper::LogReverseStart(2);
    AnalyticsHelper::LogReverseSweep(2, 1);
    AnalyticsHelper::LogReverseClear(2);
    AnalyticsHelper::LogReverseFail(3);
    // The new level comes from the argument and the model stays at 7. That is why the level-up
    // lines show 8 while the events after them show 7 again.
    AnalyticsHelper::LogAccountLevelUp(8);
    AnalyticsHelper::LogBuyGoldPot();
    AnalyticsHelper::LogBuyMegaPot();
    AnalyticsHelper::LogInfiniteWaveStart();
    AnalyticsHelper::LogInfiniteWaveClear();
    AnalyticsHelper::LogPVPStart();
    AnalyticsHelper::LogTutorial(4, "UseSkill");

    // The form of AccountLevel is part of the check: it is text in starts, fails and purchases,
    // but a number in clears, sweeps and the level-up. JSON treats "7" and 7 as different values.
    EXPECT_EQ(Log(AnalyticsService::kLogFile), engine::Json::parse(R"([
        {"userId": "P-0042"},
        {"userProperty": "AccountLevel", "value": "7"},
        {"userProperty": "AccountExp", "value": "120"},
        {"event": "Bootstrap_2_Agreement", "parameters": {}},
        {"event": "Stage_12_Start", "parameters": {"AccountLevel": "7"}},
        {"event": "Stage_12_Clear", "parameters": {"Card0": 2000001, "Level0": 3, "Card2": 1000003, "Level2": 5,
                                                    "Card3": 3000002, "Level3": 1, "AccountLevel": 7}},
        {"event": "Stage_12_Sweep", "parameters": {"AccountLevel": 7, "SweepCount": 3}},
        {"event": "Stage_13_Fail", "parameters": {"AccountLevel": "7"}},
        {"event": "Reverse_2_Start", "parameters": {"AccountLevel": "7"}},
        {"event": "Reverse_2_Sweep", "parameters": {"AccountLevel": 7, "SweepCount": 1}},
        {"event": "Reverse_2_Clear", "parameters": {"Card0": 2000001, "Level0": 3, "Card2": 1000003, "Level2": 5,
                                                     "Card3": 3000002, "Level3": 1, "AccountLevel": 7}},
        {"event": "Reverse_3_Fail", "parameters": {"AccountLevel": "7"}},
        {"userProperty": "AccountLevel", "value": "8"},
        {"event": "Account_Level_Up", "parameters": {"AccountLevel": 8}},
        {"event": "BuyGoldPot", "parameters": {"AccountLevel": "7"}},
        {"event": "BuyMegaPot", "parameters": {"AccountLevel": "7"}},
        {"event": "InfiniteWave_Start", "parameters": {"AccountLevel": "7"}},
        {"event": "InfiniteWave_Clear", "parameters": {"Card0": 2000001, "Level0": 3, "Card2": 1000003, "Level2": 5,
                                                        "Card3": 3000002, "Level3": 1, "AccountLevel": 7}},
        {"event": "PVP_Start", "parameters": {"AccountLevel": "7"}},
        {"event": "Tutorial_4_UseSkill", "parameters": {}}])"));

    // The stage start sent the chapter's first entry, the clear the stage clear.
    auto attribution = LogLines(AttributionService::kLogFile);
    // The first line is the start of the service, so the events begin at index 1. A count of three
    // also shows that the other calls, such as the tutorial and PVP ones, sent no attribution
    // event.
    ASSERT_EQ(attribution.size(), 3u);
    EXPECT_EQ(attribution[1]["event"], "Stage_Chapter_Start_Cemetery");
    EXPECT_EQ(attribution[2]["event"], "Stage_Clear_12");
}

TEST_F(AnalyticsHelperTest, WithoutTheSaveRecordAClearReportsNoDeckRatherThanDeckZero) {
    // Without the record the selected deck is unknown. Deck 0 holds a card in this fixture, so
    // falling back to it would show up as Card0 and Level0.
    ServiceContext::GameSave = nullptr;
    AnalyticsHelper::LogStageClear(12);
    // SetUserID is not called in this test, so no user lines come before the event.
    EXPECT_EQ(Log(AnalyticsService::kLogFile), engine::Json::parse(R"([
        {"event": "Stage_12_Clear", "parameters": {"AccountLevel": 7}}])"));
}

}  // namespace
