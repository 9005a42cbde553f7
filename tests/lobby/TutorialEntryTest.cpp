// The lobby's entry hands the tutorial over to the overlay at progress 0, 4, 5 and 7, and the
// overlay's steps lead on in the real lobby.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "engine/Button.h"
#include "lobby/MainSwipe.h"

using namespace engine;
using S = TutorialDetailStep;

namespace {

class TutorialEntryTest : public TutorialTest {
protected:
    TutorialManager* Overlay() { return TutorialManager::Instance.Get(); }
    // Frames until the overlay shows `step` (or a limit).
    bool WaitForStep(S step, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            auto* o = Overlay();
            if (o && o->IsOpen() && o->CurrentStep() == step) return true;
            Frames(1);
        }
        return false;
    }
    bool BattleButtonTakesPresses() {
        auto* button = FindControl<Button>(GameObject::Find("MainLobbyDialog")->transform().gameObject(), "Button_BattleStart").Get();
        return button && button->IsInteractable();
    }
};

}  // namespace

TEST_F(TutorialEntryTest, EachProgressOfTheLobbyTutorialOpensItsStep) {
    struct Case {
        int progress;
        S step;
    };
    const Case cases[] = {{0, S::ClickStageButton}, {4, S::ClickCardSettingButton}, {5, S::ShamanTouch},
                          {7, S::ClickReverseButton}};
    closeAtOnce = true;
    save.HelpDatas[HelpType::Lobby] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        SetTutorialStep(c.progress);
        EnterLobby();
        ASSERT_TRUE(WaitForStep(c.step));
        EXPECT_FALSE(panel->EntryRoutine().IsDone()) << "the entry waits on the overlay";
        Overlay()->FinishTutorial();
        RunEntry();
        EXPECT_TRUE(panel->EntryRoutine().IsDone());
        Destroy(GameObject::Find("MainCanvas"));
        Destroy(GameObject::Find("DepthBGCanvas"));
        Frames(1);
    }
}

TEST_F(TutorialEntryTest, TheEntryWaitingOnTheOverlayGoesOnWhenALaterStepIsOpenedAndClosed) {
    closeAtOnce = true;
    save.HelpDatas[HelpType::Lobby] = true;
    for (S later : {S::CardSettingInfoDeck, S::UpgradeCardStatInfo, S::CardSetInfo}) {
        SCOPED_TRACE(static_cast<int>(later));
        SetTutorialStep(4);
        EnterLobby();
        ASSERT_TRUE(WaitForStep(S::ClickCardSettingButton));
        // The card popup (or the layer) opens the overlay again further on; the entry's result
        // is done, and the later showing keeps the overlay up until it closes.
        auto shown = Overlay()->OpenPopup(later);
        RunEntry();
        EXPECT_TRUE(panel->EntryRoutine().IsDone());
        EXPECT_TRUE(Overlay()->IsOpen());
        Overlay()->Close();
        EXPECT_TRUE(shown->IsDone);
        Destroy(GameObject::Find("MainCanvas"));
        Destroy(GameObject::Find("DepthBGCanvas"));
        Frames(1);
    }
}

TEST_F(TutorialEntryTest, TheCardPageCopyMovesToTheCardPageShowsTheDeckOnceThereAndTheEntryGoesOn) {
    SetTutorialStep(4);
    closeAtOnce = true;
    EnterLobby();
    ASSERT_TRUE(WaitForStep(S::ClickCardSettingButton));
    ASSERT_TRUE(Tap("Obj_CardSettingButton"));
    EXPECT_EQ(Overlay()->CurrentStep(), S::ClickCardSettingButton) << "the deck step waits for the page";
    ASSERT_TRUE(WaitForStep(S::CardSettingInfoDeck, 60));
    EXPECT_EQ(panel->CurrentSwipeType(), MainSwipeType::CardSetting);
    EXPECT_FALSE(GameObject::Find("MainSwiper")->GetComponent<MainSwipe>()->IsMoving());
    auto pages = TraceOf("lobby");
    EXPECT_NE(std::find(pages.begin(), pages.end(), "lobby page 2"), pages.end());
    // The entry waited on step 23's result, done when the overlay went on to 24.
    RunEntry(30);
    EXPECT_TRUE(panel->EntryRoutine().IsDone());
    EXPECT_TRUE(Overlay()->IsOpen());
}

TEST_F(TutorialEntryTest, TheLastLobbyStepEnablesTheMainPagesButtons) {
    SetTutorialStep(5);
    serverProgress = 5;
    closeAtOnce = true;
    EnterLobby();
    ASSERT_TRUE(WaitForStep(S::ShamanTouch));
    EXPECT_FALSE(BattleButtonTakesPresses());
    Overlay()->OpenPopup(S::MainOtherContents);
    Overlay()->OnClickMessage();
    Frames(5);
    EXPECT_TRUE(BattleButtonTakesPresses());
    EXPECT_EQ(Updates(), 1);
    EXPECT_EQ(model->TutorialStep, TutorialStep::ShamanUpgradeInfo);
}
