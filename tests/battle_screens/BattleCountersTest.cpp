// The panel's counters and clock in real battles: the speed button, kills and their summon bonus,
// the reverse countdown with its speed-up and talismans, and the pause.
#include "tests/battle_screens/BattleScreenFixture.h"

#include "battle_screens/PopupPause.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "server/Protocol.h"

#include <set>

namespace {

// Play leaves the battle running, and Save() goes through h on each call, so it follows a harness
// that a test replaces.
class CountersTest : public BattleScreenTest {
protected:
    // A failed ASSERT_TRUE returns from this helper alone; the test that called it runs on.
    void Play(std::shared_ptr<BattleInfoBase> info = nullptr) {
        h->Start(info ? info : h->Stage());
        ASSERT_TRUE(h->UntilPlaying());
    }
    // The lookup is dereferenced at once, so reverse 11001 has to be in the loaded tables. The
    // team is set by hand because no team screen runs before the battle.
    std::shared_ptr<ReverseBattleInfo> Reverse() {
        auto info = std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(11001));
        info->SettingTeam = {1000001, 2000001, 3000001, 1001, 1002};
        return info;
    }
    GameSaveData& Save() { return h->flow->game->GameSave; }
};

TEST_F(CountersTest, TheSpeedButtonCyclesOneTwoOrOneTwoThree) {
    Play();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        h->TapControl("Button_Quickly");
        seen.push_back(Save().QuicklySpeed);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), static_cast<float>(Save().QuicklySpeed));
    }
    // The battle begins at speed 1, so the first tap gives 2 and the second wraps round to 1.
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(h->Panel()->mImage_Quickly->sprite, "X2");
    // The flag changes in the middle of the battle, with the speed standing at 2. The next tap
    // gives 3, so the button looks at the model when it is tapped and not only at the start.
    h->flow->model->HasTripleSpeed = true;
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        h->TapControl("Button_Quickly");
        seen.push_back(Save().QuicklySpeed);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

TEST_F(CountersTest, ASavedSpeedTheGameCannotRunAtStartsAtOne) {
    // 7 is in neither cycle, and 3 is a speed this player does not have, as HasTripleSpeed is not
    // set here.
    for (int saved : {7, 3}) {
        // The old harness goes before the new one is built. Assigning the new one directly would
        // construct it while the first was still alive.
        h.reset();
        h = std::make_unique<ScreenHarness>();
        h->flow->game->GameSave.QuicklySpeed = saved;
        Play();
        EXPECT_EQ(Save().QuicklySpeed, 1) << saved;
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1) << saved;
    }
}

TEST_F(CountersTest, EveryTenthKillEarnsASummonAndTheCounterFollows) {
    Play();
    auto& record = *h->flow->game->NextBattleInfo;
    int summons = record.SummonCount;
    int total = h->Panel()->MaxDieMonsterCount();
    // The event alone counts as a kill; no monster has to be on the board.
    for (int i = 0; i < 10; ++i) EventManager::performNewCommonEvent(GAME_EVENT::DIE_MONSTER);
    EXPECT_EQ(h->Panel()->mText_MonsterRemainCount->text, std::to_string(total - 10));
    EXPECT_EQ(record.SummonCount, summons + 1);
    EXPECT_EQ(h->Bottom()->mText_CreateCount->text, std::to_string(summons + 1));
    // These nine bring the kills to 19, one short of the second ten, so the summons must not move.
    for (int i = 0; i < 9; ++i) EventManager::performNewCommonEvent(GAME_EVENT::DIE_MONSTER);
    EXPECT_EQ(record.SummonCount, summons + 1);
}

TEST_F(CountersTest, AReverseCountdownSpeedsUpOnceAndEndsTheBattleOnce) {
    auto info = Reverse();
    Play(info);
    BattleRootPanel* panel = h->Panel();
    EXPECT_TRUE(panel->mObj_ReverseInfo->ActiveSelf());
    EXPECT_FALSE(panel->mToggle_AutoLocation->gameObject().ActiveSelf());
    float start = panel->ReverseTime();
    EXPECT_LE(start, DataManager::GameSettings().ReverseGamePlayTime);
    EXPECT_FALSE(panel->IsSpeedUp());
    // Nothing reached the goals: a defeat when the time runs out.
    ASSERT_TRUE(h->RunUntil([&] { return panel->IsSpeedUp(); }, static_cast<int>(start * 60)));
    // The speed-up is noticed in the frame where it begins, so the time left must already be at or
    // under the limit from the settings.
    EXPECT_LE(panel->ReverseTime(), DataManager::GameSettings().ReverseGameSpeedUpTime);
    ASSERT_TRUE(h->RunUntil([&] { return h->flow->Ended(); }, 60 * 60));
    // The extra frames give a second finish time to show itself. Both counts below being 1 means
    // that the single end was the reverse defeat.
    h->Frames(30);
    EXPECT_EQ(h->flow->log->Count("battle end"), 1);
    EXPECT_EQ(h->flow->log->Count("battle end Reverse Fail"), 1);
    EXPECT_EQ(panel->mText_Time->text, "00:00");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1) << "the finish sets the clock back";
}

TEST_F(CountersTest, GoalsLightTheTalismansAndTheLastEndsTheBattle) {
    auto info = Reverse();
    Play(info);
    BattleRootPanel* panel = h->Panel();
    ASSERT_GE(info->ClearCounts.size(), 3u);
    // The loop starts at 1 and so stops one goal short of the first talisman: a count of 5 would
    // give four goals here.
    for (int i = 1; i < info->ClearCounts[0]; ++i) EXPECT_FALSE(panel->UpdateGoalCount());
    // 0.9 is the factor of a talisman still waiting for its goals, and 0 that of one that has been
    // reached.
    EXPECT_FLOAT_EQ(panel->mUIEffect_Talismans[0]->EffectFactor(), 0.9f);
    // This goal reaches the first count. It may end the battle only when the total is no larger
    // than that count. The call stands first in the condition so that the goal is counted in
    // either case.
    EXPECT_FALSE(panel->UpdateGoalCount() && info->TotalClearCount > info->ClearCounts[0]);
    EXPECT_FLOAT_EQ(panel->mUIEffect_Talismans[0]->EffectFactor(), 0);
    // Two talismans may share a count, and then the same goal lights both.
    EXPECT_FLOAT_EQ(panel->mUIEffect_Talismans[1]->EffectFactor(), info->ClearCounts[1] <= info->ClearCounts[0] ? 0 : 0.9f);
    bool last = false;
    // Continues from the goals already made. The loop stops at the first true, so a call that ends
    // the battle too early fails the check of GoalCount below.
    for (int i = panel->GoalCount(); i < info->TotalClearCount && !last; ++i) last = panel->UpdateGoalCount();
    EXPECT_TRUE(last);
    EXPECT_EQ(panel->GoalCount(), info->TotalClearCount);
}

TEST_F(CountersTest, ThePauseStopsTheBattleAndGivesBackWhatItFound) {
    Play();
    // Speed 2 makes the return from the pause visible: a pause that simply set the clock to 1
    // would fail.
    h->TapControl("Button_Quickly");  // x2
    h->TapControl("Button_Pause");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_FALSE(h->Playing());
    auto* pause = BattleWindowLinker::Instance->PopupPause();
    ASSERT_TRUE(pause && pause->IsCanvasActive());
    h->TapControl("Button_Continue");
    h->Frames(2);
    EXPECT_TRUE(h->Playing());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2);

    // Paused after the battle was won: closing it leaves the battle over and the controls inert.
    h->TapControl("Button_Pause");
    BattleManager::Instance->ChangePlayBattle(false);
    BattleManager::Instance->SetPlayBattle(true);  // a victory leaves the battle "playing"
    // The finish comes while the pause window is still open, so the Continue below must leave the
    // clock at 1 and not give back the 2 it found.
    BattleManager::RaiseFinishBattle();
    h->TapControl("Button_Continue");
    h->Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    int speed = Save().QuicklySpeed;
    h->TapControl("Button_Quickly");
    EXPECT_EQ(Save().QuicklySpeed, speed) << "after the finish the controls do nothing";
    h->TapControl("Button_Pause");
    EXPECT_FALSE(pause->IsCanvasActive());
}

TEST_F(CountersTest, ThePauseDuringTheFirstTutorialStepsIsOnlyAToast) {
    h->flow->model->TutorialStep = TutorialStep::CreateGift;
    Play();
    h->TapControl("Button_Pause");
    EXPECT_TRUE(h->Playing());
    EXPECT_EQ(h->ToastText(), StringTable::GetString(StringConstants::CANT_USE_ON_TUTORIAL));
}

}  // namespace

namespace {

// The endless trial of triple speed: sent as one call until the server takes it; a refusal is a
// toast over the battle, which goes on.
TEST_F(CountersTest, ARefusedSpeedTrialIsAToastAndTheBattleGoesOn) {
    h->EnableSceneChanges();
    auto endless = std::make_shared<InfiniteWaveBattleInfo>();
    endless->SettingTeam = {1000001, 2000001, 3000001, 1001, 1002};
    // One lost send and one refusal: the first call never reaches the server, the second is
    // answered with the error. That is why two calls are awaited below.
    h->flow->backend->transportFailures["UpdateTrialSpeed"] = 1;
    h->flow->backend->refusals["UpdateTrialSpeed"] = 1;
    h->flow->backend->refusalCode = GameError::ERR_CHECK_CONDITION;
    Play(endless);
    ASSERT_TRUE(h->Panel()->mObj_Trial_X3Speed->ActiveInHierarchy());
    h->TapControl("Button_Trial_X3Speed");
    // The record is marked by the tap itself, ahead of the wait for the second send.
    EXPECT_TRUE(endless->IsTrialSpeed);
    // The unreached send's popup is closed by the harness's network UI; then the refusal.
    ASSERT_TRUE(h->RunUntil([&] { return h->flow->backend->Calls("UpdateTrialSpeed") == 2; }, 600));
    h->Frames(5);
    EXPECT_EQ(h->ToastText(), StringTable::GetString(GameError::ERR_CHECK_CONDITION));
    EXPECT_EQ(h->flow->networkUi->popups, 1) << "only the unreached send's popup";
    // Long enough for another send to turn up if the refusal were treated like a lost call.
    h->Frames(300);
    EXPECT_EQ(h->flow->backend->Calls("UpdateTrialSpeed"), 2) << "a refusal is not sent again";
    EXPECT_EQ(h->lobbyScenes, 0) << "the player stays in the battle";
    EXPECT_TRUE(h->Playing());
    // Both sends carry the same CallId, so the set keeps one id for two calls.
    std::set<std::string> ids;
    for (const auto& call : h->flow->backend->calls)
        if (call.Name == "UpdateTrialSpeed") ids.insert(call.CallId);
    EXPECT_EQ(ids.size(), 1u) << "the same call, sent again";
}

}  // namespace
