// The battle registry, the pause popup, the continue offer and the battle-upgrade notice, driven
// through their templates as a player would.
#include <memory>

#include "battle/ModeBattleInfos.h"
#include "tests/battle_screens/BattlePopupFixture.h"
#include "battle_screens/PopupDailyDungeonResult.h"
#include "battle_screens/PopupInfiniteWaveResult.h"
#include "battle_screens/PopupReverseResult.h"
#include "battle_screens/PopupChangeBattleUpgrade.h"
#include "battle_screens/PopupContinueGame.h"
#include "battle_screens/PopupLevelUp.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/PopupPVPRound.h"
#include "battle_screens/PopupPVPStartInfo.h"
#include "battle_screens/PopupPause.h"
#include "battle_screens/PopupStageResult.h"
#include "engine/Toggle.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "framework/SoundManager.h"

namespace {

// Saves the three switches as on, off and on before the popup is fetched, so a popup that showed
// one fixed state for all of them would fail. The popup is only fetched here; each test chooses
// the battle first and opens it afterwards.
class PauseTest : public BattlePopupTest {
protected:
    PauseTest() {
        game->OptionSave.BGMSound = true;
        game->OptionSave.SFXSound = false;
        game->GameSave.CardAutoSort = true;
        pause = registry->PopupPause();
    }
    // Takes the first stage of the table and writes the hearts straight into the model, with no
    // server call. The shared pointer is kept so that a test can tell by identity whether a retry
    // replaced the battle record.
    void StartStage(int hearts) {
        stage = std::make_shared<StageBattleInfo>(DataManager::AllStages().begin()->second);
        game->SetBattleInfo(stage);
        model->Currency.Heart = hearts;
    }
    // Reads the control's own state, not the saved option, so the two can be compared separately.
    bool Toggled(const char* name) { return Control<engine::Toggle>(pause, name)->IsOn(); }

    PopupPause* pause = nullptr;
    std::shared_ptr<StageBattleInfo> stage;
};

TEST_F(BattlePopupTest, EachPopupIsMadeOnFirstUseAndKept) {
    // The order matters: entries 0 and 2 are compared with later calls of the same getters below.
    std::vector<WindowBase*> first{registry->StageResult(),        registry->InfiniteWaveResult(),
                                   registry->PopupPause(),         registry->PopupReverseResult(),
                                   registry->PopupDailyDungeonResult(), registry->PopupContinueGame(),
                                   registry->PopupChangeBattleUpgrade(), registry->PopupPVPResult(),
                                   registry->PopupPVPStartInfo(),  registry->PopupPVPRound()};
    for (WindowBase* window : first) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->gameObject().Parent(), &registry->gameObject());
    }
    // The same pointer from a second call shows that the getter keeps its popup instead of making
    // another.
    EXPECT_EQ(registry->PopupPause(), first[2]);
    EXPECT_EQ(registry->StageResult(), first[0]);
    EXPECT_EQ(registry->PopupPause()->gameObject().Name(), "PopupPause");
    // The level-up popup's template is the lobby's; without it the getter logs and gives none.
    EXPECT_EQ(registry->PopupLevelUp(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefab/UI/PopupLevelUp"));
    // Registered only after the failed call, so the next check also shows that a failure is not
    // remembered: the getter tries again.
    RegisterLevelUpTemplate();
    EXPECT_NE(registry->PopupLevelUp(), nullptr);
}

TEST_F(BattlePopupTest, TheFlowsOpenTheirPopupsThroughTheRegistry) {
    // Both names must lead to one object, or the checks on the registry below would look at popups
    // the flows never opened.
    ASSERT_EQ(BattleScreens::Popups.Get(), registry);
    auto result = BattleScreens::Popups.Get()->OpenStageResult(BattleFinishType::Clear, 3, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(registry->StageResult()->IsCanvasActive());
    EXPECT_TRUE(registry->StageResult()->IsLocked()) << "the stars light";
    // Closed by code while still locked. The result is done at once, with no frame run in between.
    registry->StageResult()->Close();
    EXPECT_TRUE(result->IsDone);
    // No frame is run before the label is read, so the round number has to be written during the
    // opening itself.
    auto round = registry->OpenPVPRound(2);
    EXPECT_EQ(TextOf(registry->PopupPVPRound(), "Text_Round"), "Round 2");
}

// Setting a switch from code can fire its change handler, which would write to the save. The saved
// values are therefore checked again after the opening, before any tap.
TEST_F(PauseTest, OpeningFillsTheSwitchesWithoutWritingThem) {
    StartStage(10);
    pause->OpenPopup();
    EXPECT_TRUE(Toggled("Toggle_BGM"));
    EXPECT_FALSE(Toggled("Toggle_SFX"));
    EXPECT_TRUE(Toggled("Toggle_CardSort"));
    EXPECT_TRUE(game->OptionSave.BGMSound);
    EXPECT_FALSE(game->OptionSave.SFXSound);
    EXPECT_TRUE(game->GameSave.CardAutoSort);
    EXPECT_TRUE(Shown(pause, "Obj_Retry"));
    EXPECT_TRUE(BattleWindowLinker::IsPausePopupShowing());

    // One switch goes from off to on and the other from on to off, so both directions of writing
    // are covered.
    ASSERT_TRUE(Tap("Toggle_SFX"));
    ASSERT_TRUE(Tap("Toggle_CardSort"));
    EXPECT_TRUE(game->OptionSave.SFXSound);
    EXPECT_FALSE(game->GameSave.CardAutoSort);
    // Opened again, it shows what it wrote.
    pause->Close();
    pause->OpenPopup();
    EXPECT_TRUE(Toggled("Toggle_SFX"));
    EXPECT_FALSE(Toggled("Toggle_CardSort"));
}

TEST_F(PauseTest, ItsSoundSwitchesSilenceTheMusicThatPlaysAndTheSoundsThatSound) {
    // Music and effect both start before the popup opens, because the switches must reach sources
    // that are already playing, not just those started later.
    auto* sound = engine::GameObject::Create("SoundManager", &manager->gameObject())->AddComponent<SoundManager>();
    sound->PlayBgSound(engine::AudioClip{"Music", 60}, true, 1);
    sound->PlaySound({"Sound", 60}, SoundManager::VolumnGroup::Effect);
    StartStage(10);
    pause->OpenPopup();
    engine::AudioSource* music = sound->AmbientSource();
    ASSERT_TRUE(music && music->IsPlaying());
    // Exactly one source is listed although two sounds play: the music is not among them, so index
    // 0 is the effect.
    ASSERT_EQ(sound->RunningSources().size(), 1u);
    engine::AudioSource* effect = sound->RunningSources()[0].Source.Get();
    ASSERT_TRUE(effect && effect->IsPlaying());

    ASSERT_TRUE(Tap("Toggle_BGM"));
    EXPECT_EQ(music->volume, 0) << "the music playing now falls silent";
    EXPECT_EQ(effect->volume, 1);
    // The effects option starts off, yet the effect was still at volume 1 above. The first tap
    // only turns the option on; the second makes the change to off that has to silence the source.
    ASSERT_TRUE(Tap("Toggle_SFX"));  // on
    ASSERT_TRUE(Tap("Toggle_SFX"));  // off again
    EXPECT_EQ(effect->volume, 0) << "the sound playing now falls silent";
    sound->PlaySound({"Later", 60}, SoundManager::VolumnGroup::Effect);
    EXPECT_EQ(sound->RunningSources().back().Source.Get()->volume, 0) << "and so do later ones";
    // Read on the source fetched at the start, so the same music gets its volume back without
    // being played anew.
    ASSERT_TRUE(Tap("Toggle_BGM"));
    EXPECT_EQ(music->volume, 1);
}

TEST_F(PauseTest, ContinueAndTheBackKeyCloseIt) {
    StartStage(10);
    auto result = pause->OpenPopup();
    ASSERT_TRUE(Tap("Button_Continue"));
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(BattleWindowLinker::IsPausePopupShowing());
    // Each opening hands out its own result. The old one is already done and would pass the last
    // check by itself, so it must be replaced here.
    result = pause->OpenPopup();
    Frames(2);
    Back();
    EXPECT_TRUE(result->IsDone);
}

TEST_F(PauseTest, AVersusBattleHasNoRetryAndItsQuitIsADefeatOnTheServer) {
    EnemyUserData enemy;
    enemy.ID = "BOT-1";
    enemy.Nickname = "Bot";
    enemy.PvPPoint = 1200;
    game->SetBattleInfo(std::make_shared<PVPBattleInfo>(enemy, std::vector<int>{0, 0, 0, 0, 0}));
    // Set before the quit is confirmed, since confirming is what sends the request.
    backend->answers["EndPVPBattle"] = {{"PVP", engine::Json::object()}, {"PvPPoint", 1180}, {"Gold", 0}};
    pause->OpenPopup();
    EXPECT_FALSE(Shown(pause, "Obj_Retry"));
    ASSERT_TRUE(Tap("Button_Exit"));
    Frames(2);
    // Exit only asks for confirmation. The path names the global popup, so the tap lands on its
    // Yes button.
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(RunUntil([&] { return registry->PopupPVPResult()->IsCanvasActive(); }));
    ASSERT_EQ(backend->Calls("EndPVPBattle"), 1);
    engine::Json body = backend->calls.back().Body;
    EXPECT_EQ(body["type"], 1);
    EXPECT_EQ(body["playerID"], "BOT-1");
    EXPECT_TRUE(registry->PopupPVPResult()->mType[PVPResultType::Lose]->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(PauseTest, AVersusQuitRefusedByTheServerEndsInTheLobby) {
    game->SetBattleInfo(std::make_shared<PVPBattleInfo>(EnemyUserData(), std::vector<int>{0, 0, 0, 0, 0}));
    // Several refusals are prepared although one call is expected, so a quit that tried again
    // would show up in the call count.
    backend->refusals["EndPVPBattle"] = 5;
    pause->OpenPopup();
    ASSERT_TRUE(Tap("Button_Exit"));
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(backend->Calls("EndPVPBattle"), 1) << "a refusal is final";
    EXPECT_EQ(loadedScenes.front(), GameInstanceManager::MAIN_SCENE);
    EXPECT_FALSE(registry->PopupPVPResult()->IsCanvasActive());
}

TEST_F(PauseTest, QuittingAnyOtherModeGoesToTheLobbyWithoutACall) {
    StartStage(10);
    // Stopped by hand so that the last check means something: quitting has to bring the scale back
    // from 0 to 1.
    engine::Time::SetTimeScale(0);
    pause->OpenPopup();
    ASSERT_TRUE(Tap("Button_Exit"));
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(loadedScenes.front(), GameInstanceManager::MAIN_SCENE);
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(PauseTest, RetryRunsTheHeartTestThenStartsTheSameStageAgain) {
    int need = DataManager::AllStages().begin()->second.HeartConsumeCount;
    // With a cost of 0 the next line would set -1 hearts and the refusal could not be tried.
    ASSERT_GT(need, 0);
    // One heart short, the nearest value that must be refused: a cost of 5 would give 4.
    StartStage(need - 1);
    pause->OpenPopup();
    ASSERT_TRUE(Tap("Button_Retry"));
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(3);
    // The question and the error use the same global popup, so only the text tells them apart.
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_HEART));
    EXPECT_TRUE(backend->calls.empty());
    EXPECT_EQ(game->NextBattleInfo, stage) << "the record stays as it was";
    // Dismisses the error, which would otherwise lie over the pause popup's Retry button.
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));

    // Exactly the cost, the smallest amount that must be accepted.
    model->Currency.Heart = need;
    backend->answers["StartStageBattle"] = {{"Heart", 0}, {"DailyQuest", engine::Json::object()}};
    ASSERT_TRUE(Tap("Button_Retry"));
    Frames(2);
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(loadedScenes.front(), GameInstanceManager::BATTLE_SCENE);
    ASSERT_EQ(backend->Calls("StartStageBattle"), 1);
    EXPECT_EQ(backend->calls.back().Body["stageId"], stage->Id);
    // A different object with the same Id: the retry builds a fresh record for the stage instead
    // of reusing the played one.
    EXPECT_NE(game->NextBattleInfo, stage);
    EXPECT_EQ(game->NextBattleInfo->Id, stage->Id);
}

TEST_F(PauseTest, RetryingAnEndlessTrialRunKeepsItsTrialFlag) {
    auto endless = std::make_shared<InfiniteWaveBattleInfo>();
    endless->IsTrialSpeed = true;
    game->SetBattleInfo(endless);
    model->Currency.Heart = 5;
    backend->answers["StartInfiniteWaveBattle"] = {{"Heart", 4}};
    pause->OpenPopup();
    ASSERT_TRUE(Tap("Button_Retry"));
    Frames(2);
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::INFINITE_WAVE_RETRY_DESC));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    auto* next = dynamic_cast<InfiniteWaveBattleInfo*>(game->NextBattleInfo.get());
    ASSERT_TRUE(next);
    // As the record is a new one, the trial flag must have been carried over from the old.
    EXPECT_NE(next, endless.get());
    EXPECT_TRUE(next->IsTrialSpeed);
    EXPECT_EQ(model->Currency.Heart, 4) << "the answer's hearts are applied";
}

class ContinueTest : public BattlePopupTest {
protected:
    ContinueTest() { offer = registry->PopupContinueGame(); }
    PopupContinueGame* offer = nullptr;
};

TEST_F(ContinueTest, TooFewGemsOnlyShowTheToast) {
    // Even taken together, 20 free and 9 paid gems make 29, one short of the 30 on the button.
    model->Currency.FreeCash = 20;
    model->Currency.PayCash = 9;
    auto answer = offer->OpenPopup();
    EXPECT_EQ(TextOf(offer, "Text_Gem"), "30");
    ASSERT_TRUE(Tap("Button_Gem"));
    Frames(2);
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_NOT_ENOUGH_GEM));
    EXPECT_TRUE(backend->calls.empty());
    // Being short of gems is not a refusal by the player, so the offer keeps waiting for an
    // answer.
    EXPECT_FALSE(answer->IsDone);
    Back();
    EXPECT_TRUE(answer->IsDone);
    EXPECT_FALSE(answer->Value) << "the back key declines";
}

TEST_F(ContinueTest, GemsContinueOnceHoweverOftenTheButtonIsTapped) {
    model->Currency.FreeCash = 30;
    backend->answers["ContinueGameWithGem"] = {{"FreeCash", 0}, {"PayCash", 0}};
    auto answer = offer->OpenPopup();
    ASSERT_TRUE(Tap("Button_Gem"));
    // The result is ignored because the button may no longer take a tap. The direct calls after it
    // bypass the input, so the popup itself must turn down a second request, by gems or by video.
    Tap("Button_Gem");
    offer->OnClickGem();
    offer->OnClickAds();
    ASSERT_TRUE(RunUntil([&] { return answer->IsDone; }));
    EXPECT_TRUE(answer->Value);
    EXPECT_EQ(backend->Calls("ContinueGameWithGem"), 1);
    EXPECT_EQ(model->Currency.FreeCash, 0);
}

TEST_F(ContinueTest, ARefusedContinueLeavesTheOfferOpen) {
    model->Currency.FreeCash = 30;
    backend->refusals["ContinueGameWithGem"] = 1;
    backend->refusalCode = StringConstants::ERR_NOT_ENOUGH_GEM;
    auto answer = offer->OpenPopup();
    ASSERT_TRUE(Tap("Button_Gem"));
    // Waits for the request to finish, not for the answer, which stays open after a refusal.
    ASSERT_TRUE(RunUntil([&] { return !offer->IsRequesting(); }));
    Frames(2);
    EXPECT_FALSE(answer->IsDone);
    EXPECT_TRUE(offer->IsCanvasActive());
    // Gems change only with an accepted answer, so nothing has to be given back here.
    EXPECT_EQ(model->Currency.FreeCash, 30);
}

TEST_F(ContinueTest, AWatchedVideoContinuesAndALateOneIsIgnored) {
    auto answer = offer->OpenPopup();
    // The event is global and can arrive unasked, so the offer must react only while it waits for
    // a video.
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_CONTINUE_GAME);
    EXPECT_FALSE(answer->IsDone) << "no video was asked for";
    offer->OnClickAds();
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_CONTINUE_GAME);
    EXPECT_TRUE(answer->IsDone);
    EXPECT_TRUE(answer->Value);

    answer = offer->OpenPopup();
    offer->OnClickAds();
    // Closing settles the answer as false. The event that follows must neither turn it to true nor
    // show the offer again.
    offer->Close();
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_CONTINUE_GAME);
    EXPECT_TRUE(answer->IsDone);
    EXPECT_FALSE(answer->Value) << "the video ended after the offer was declined";
    EXPECT_FALSE(offer->IsCanvasActive());
}

TEST_F(BattlePopupTest, TheUpgradeNoticeRecordsThatItWasShown) {
    // Guards the next check: the flag must start unset to prove that the opening sets it.
    ASSERT_FALSE(game->GameSave.IsOpenBattleUpgradePopup);
    auto result = registry->OpenChangeBattleUpgrade();
    // Recorded on opening, before the close button is tapped.
    EXPECT_TRUE(game->GameSave.IsOpenBattleUpgradePopup);
    ASSERT_TRUE(Tap("PopupChangeBattleUpgrade/Button_Close"));
    EXPECT_TRUE(result->IsDone);
}

}  // namespace
