// The reverse, daily-dungeon and endless-wave results driven through their templates against the
// scripted backend.
#include <memory>

#include "battle/ModeBattleInfos.h"
#include "battle_screens/PopupDailyDungeonResult.h"
#include "battle_screens/PopupInfiniteWaveResult.h"
#include "battle_screens/PopupReverseResult.h"
#include "tests/battle_screens/ResultPopupFixture.h"

namespace {

// Both the reverse and the daily dungeon popup must show exactly this text, so the tests share one
// constant.
const char* const OPEN_THE_CHEST = "Tap the chest to open it first.";

class ReverseResultTest : public ResultPopupTest {
protected:
    ReverseResultTest() { popup = registry->PopupReverseResult(); }
    void Play(int reverseId) {
        // Works on a copy, so that what the popup writes into the battle info does not reach the
        // shared table. The fixture keeps the pointer to read that info back after a tap.
        reverse = std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(reverseId));
        game->SetBattleInfo(reverse);
    }
    PopupReverseResult* popup = nullptr;
    std::shared_ptr<ReverseBattleInfo> reverse;
};

TEST_F(ReverseResultTest, TwoStarsAGoldCellAndAChestThatBlocksRetryUntilTouched) {
    ASSERT_NE(popup, nullptr);
    Play(11001);
    auto reply = std::make_shared<ResponseReverseBattleEnd>();
    // GetGold is the gain and fills the reward cell, while Gold is the new total and replaces the
    // player's balance. Here both are 100 because the balance is expected to end at exactly that.
    reply->GetGold = 100;
    reply->Gold = 100;
    reply->Chests = {{103, 1}};
    popup->OpenPopup(BattleFinishType::Clear, 2, reply);
    EXPECT_EQ(TextOf(popup, "Text_ReverseTitle"), "Reverse 1");
    // The stars and cells are read after the popup has settled, since they are not promised to be
    // complete right after opening.
    ASSERT_TRUE(Settled(popup));
    // A factor of 0 shows a talisman in colour and 1 shows it grey, so two stars give 0, 0, 1.
    EXPECT_EQ(popup->mStars.mGrayScale_Talismans[0]->EffectFactor(), 0);
    EXPECT_EQ(popup->mStars.mGrayScale_Talismans[1]->EffectFactor(), 0);
    EXPECT_EQ(popup->mStars.mGrayScale_Talismans[2]->EffectFactor(), 1);
    EXPECT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 100", "Chest 1"}));
    EXPECT_EQ(model->Currency.Gold, 100);

    popup->OnClickRetry();
    EXPECT_EQ(ToastText(), OPEN_THE_CHEST);
    // The answer has to be in place before the tap that asks for it.
    backend->answers["OpenReverseChest"] = {{"Chest", {{"Id", 103}}}};
    // The chest is cell 1, after the gold in cell 0.
    popup->OnClickChest(1);
    ASSERT_TRUE(RunUntil([&] { return !reveal->chests.empty(); }));
    EXPECT_EQ(backend->calls.back().Body["reverseId"], 11001);
    popup->OnClickRetry();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    // Exactly one call: the retry made before the chest was opened did not reach the backend.
    EXPECT_EQ(backend->Calls("StartReverseBattle"), 1);
    EXPECT_EQ(loadedScenes.back(), GameInstanceManager::BATTLE_SCENE);
}

TEST_F(ReverseResultTest, NextPlaysTheFollowingReverseAndTheLastHasNone) {
    Play(11001);
    // The reply carries no chest, so nothing stands in the way of the next button.
    popup->OpenPopup(BattleFinishType::Clear, 3, std::make_shared<ResponseReverseBattleEnd>());
    ASSERT_TRUE(Settled(popup));
    popup->OnClickNext();
    ASSERT_TRUE(RunUntil([&] { return backend->Calls("StartReverseBattle") == 1; }));
    EXPECT_EQ(backend->calls.back().Body["reverseId"], 11002);

    // 11150 has no following entry, so the button answers with a message and starts nothing.
    Play(11150);
    popup->OpenPopup(BattleFinishType::Clear, 3, std::make_shared<ResponseReverseBattleEnd>());
    ASSERT_TRUE(Settled(popup));
    popup->OnClickNext();
    EXPECT_EQ(ToastText(), "This is the last stage.");
}

TEST_F(ReverseResultTest, ADefeatsAnswerIsNotAppliedASecondTime) {
    Play(11001);
    // 7 and 999 are far apart, so a balance that was overwritten from the reply cannot be mistaken
    // for one left alone.
    model->Currency.Gold = 7;
    auto reply = std::make_shared<ResponseReverseBattleEnd>();
    reply->Gold = 999;  // the defeat routine has applied it already
    popup->OpenPopup(BattleFinishType::Fail, 0, reply);
    // A few frames pass first, so that a late update would be caught as well.
    Frames(10);
    EXPECT_EQ(model->Currency.Gold, 7);
    EXPECT_TRUE(Cells(*popup).empty());
    EXPECT_FALSE(Shown(popup, "Obj_GetAdsReward"));
    ASSERT_TRUE(Tap("PopupReverseResult/Button_Ads"));
    // The choice is written into the battle info, where code that runs after the popup can read
    // it.
    EXPECT_EQ(reverse->FailMoveType, FailMoveType::Ads);
}

class DailyDungeonResultTest : public ResultPopupTest {
protected:
    DailyDungeonResultTest() { popup = registry->PopupDailyDungeonResult(); }
    void Play(int dungeonId) {
        game->SetBattleInfo(std::make_shared<DailyDungeonBattleInfo>(*DataManager::DailyDungeons().Find(dungeonId)));
    }
    PopupDailyDungeonResult* popup = nullptr;
};

TEST_F(DailyDungeonResultTest, AGemRewardShowsItsCountAndLetsThePlayerLeaveAtOnce) {
    ASSERT_NE(popup, nullptr);
    Play(1030);
    popup->OpenPopup(BattleFinishType::Clear, 3);
    EXPECT_EQ(TextOf(popup, "Text_Reward"), "X 30");
    // A reward without a chest counts as already opened, so the check that blocks leaving passes
    // at once.
    EXPECT_TRUE(popup->IsChestOpen());
    // The popup is locked for a time after opening, so the test waits for the lock to end before
    // it uses a button.
    ASSERT_TRUE(RunUntil([&] { return !popup->IsLocked(); }));
    popup->OnClickLobby();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(loadedScenes.front(), GameInstanceManager::MAIN_SCENE);
}

TEST_F(DailyDungeonResultTest, AChestRewardBlocksLeavingUntilTouchedAndAFailedOpeningComesBack) {
    Play(1040);
    popup->OpenPopup(BattleFinishType::Clear, 1);
    ASSERT_TRUE(RunUntil([&] { return !popup->IsLocked(); }));
    EXPECT_EQ(TextOf(popup, "Text_Reward"), "X 1");
    popup->OnClickRetry();
    EXPECT_EQ(ToastText(), OPEN_THE_CHEST);
    // The first opening is refused and the second tap succeeds, which proves that a failure leaves
    // the chest usable.
    backend->refusals["OpenDailyDungeonChest"] = 1;
    ASSERT_TRUE(Tap("PopupDailyDungeonResult/Button_Chest"));
    // Both halves are needed: the call must have gone out, and the chest must be closed again
    // after the refusal.
    ASSERT_TRUE(RunUntil([&] { return backend->Calls("OpenDailyDungeonChest") == 1 && !popup->IsChestOpen(); }));
    backend->answers["OpenDailyDungeonChest"] = {{"Chest", {{"Id", 104}}}};
    ASSERT_TRUE(Tap("PopupDailyDungeonResult/Button_Chest"));
    ASSERT_TRUE(RunUntil([&] { return !reveal->chests.empty(); }));
    EXPECT_EQ(backend->calls.back().Body["dailyDungeonId"], 1040);
    EXPECT_EQ(reveal->chests, std::vector<int>{104});
    // With the chest opened, the way to the lobby is free.
    popup->OnClickLobby();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
}

TEST_F(DailyDungeonResultTest, RetryWithNoPlaysLeftIsRefusedBeforeTheHeartsAreLookedAt) {
    Play(1030);
    popup->OpenPopup(BattleFinishType::Fail, 0);
    EXPECT_FALSE(TextOf(popup, "Text_Tip").empty());
    // Plays and hearts are both at 0, so either check could refuse. The message about plays shows
    // which one comes first.
    model->DailyDungeonPlayCount = 0;
    model->Currency.Heart = 0;
    popup->OnClickRetry();
    EXPECT_EQ(ToastText(), "None left to play. Wait for the next refill or get more.");
    // With both restored the same button starts the same dungeon again, so the earlier refusal
    // left the popup in a working state.
    model->DailyDungeonPlayCount = 2;
    model->Currency.Heart = 5;
    popup->OnClickRetry();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(backend->calls.back().Body["dailyDungeonId"], 1030);
}

class InfiniteWaveResultTest : public ResultPopupTest {};

TEST_F(InfiniteWaveResultTest, ATrialRunPutsTheSpeedBackAndARetryKeepsTheTrialFlag) {
    auto* popup = registry->InfiniteWaveResult();
    ASSERT_NE(popup, nullptr);
    auto run = std::make_shared<InfiniteWaveBattleInfo>();
    run->IsTrialSpeed = true;
    game->SetBattleInfo(run);
    // The saved speed is 3 only because of the trial. Opening the result sets it to 1, so the
    // trial speed does not stay in the save.
    game->GameSave.QuicklySpeed = 3;
    model->MaxInfiniteWave = 17;
    popup->OpenPopup();
    EXPECT_EQ(game->GameSave.QuicklySpeed, 1);
    EXPECT_EQ(TextOf(popup, "Text_MaxWave"), "17");
    Back();
    EXPECT_TRUE(popup->IsCanvasActive()) << "the back key does nothing";

    model->Currency.Heart = 0;
    // With no hearts the retry must stop before the backend is called; the frames after it give a
    // wrong call time to appear.
    popup->OnClickRetry();
    Frames(3);
    EXPECT_EQ(backend->Calls("StartInfiniteWaveBattle"), 0) << "too few hearts";
    model->Currency.Heart = 10;
    // The reply states how many hearts remain, not how many were taken, so 10 becomes 0.
    backend->answers["StartInfiniteWaveBattle"] = {{"Heart", 0}};
    popup->OnClickRetry();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    // The retry has to prepare a new battle info of the same type. Reusing the finished run would
    // carry its state over, so the pointers are compared, and the trial flag is checked because it
    // has to be copied by hand.
    auto* next = dynamic_cast<InfiniteWaveBattleInfo*>(game->NextBattleInfo.get());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, run.get());
    EXPECT_TRUE(next->IsTrialSpeed);
    EXPECT_EQ(model->Currency.Heart, 0) << "the hearts the start took, as the backend counts them";

    // With the spent hearts shown, the next retry is the heart check's, not a refused call's.
    popup->OnClickRetry();
    Frames(3);
    EXPECT_EQ(backend->Calls("StartInfiniteWaveBattle"), 1);
}

}  // namespace
