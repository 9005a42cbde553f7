/*
 * Exercises the window stack: what opening, closing and scene changes do to visibility, input
 * locks and the back key. A window takes input when its lock count is 0 and nothing blocks the
 * manager. A push locks the former top and a pop unlocks the new one, while a panel also hides
 * what lies beneath it. Most tests open a few windows, act on the manager or on one window, and
 * then compare the stack, the locks and the canvas flags.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/DialogBase.h"
#include "WindowFixture.h"

using namespace engine;

namespace {
// Adds nothing to its base; it shows whether a child's enabled state follows the window's canvas.
struct Widget : CanvasBehaviour {};
struct TestDialog : DialogBase {};
}  // namespace

TEST_F(WindowTest, ANewWindowIsHiddenAndLockedUntilOpened) {
    auto* popup = MakeWindow<TestPopup>("PopupA");
    auto* widget = GameObject::Create("Slot", &popup->gameObject())->AddComponent<Widget>();
    EXPECT_FALSE(popup->IsCanvasActive());
    // A window starts with one lock of its own, which Open releases and Close takes again.
    EXPECT_EQ(popup->LockCount(), 1);
    EXPECT_FALSE(TakesInput(popup));
    EXPECT_FALSE(widget->Enabled());

    popup->Open();
    EXPECT_TRUE(popup->IsCanvasActive());
    EXPECT_EQ(popup->LockCount(), 0);
    EXPECT_TRUE(TakesInput(popup));
    EXPECT_TRUE(widget->Enabled());
    EXPECT_EQ(manager->WindowCount(), 1);

    popup->Close();
    EXPECT_FALSE(popup->IsCanvasActive());
    EXPECT_FALSE(widget->Enabled());
    EXPECT_EQ(popup->LockCount(), 1);
    EXPECT_EQ(manager->WindowCount(), 0);
}

TEST_F(WindowTest, PushingOverAWindowTakesItsInputUntilThePop) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    auto* b = MakeWindow<TestPopup>("PopupB");
    a->Open();
    b->Open();
    // This lock comes from the push of b and goes away when b is popped.
    EXPECT_EQ(a->LockCount(), 1);
    EXPECT_FALSE(TakesInput(a));
    EXPECT_TRUE(TakesInput(b));
    EXPECT_TRUE(a->IsCanvasActive());  // popups do not hide what is beneath

    b->Close();
    EXPECT_EQ(a->LockCount(), 0);
    EXPECT_TRUE(TakesInput(a));
    EXPECT_EQ(manager->TopWindow(), a);
}

TEST_F(WindowTest, ASecondPushIsRefusedWithAWarning) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    a->Open();
    // Open has already tracked the window, so this is the second push. Refusing it must leave both
    // the count and the locks as they were; another lock would leave the window without input.
    a->TrackWindow();
    EXPECT_EQ(manager->WindowCount(), 1);
    EXPECT_EQ(a->LockCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "window is already tracked by manager  : PopupA"));
}

TEST_F(WindowTest, APanelHidesEveryWindowBeneathItUntilItIsPopped) {
    auto* root = MakeWindow<TestRootPanel>("MainRootPanel");
    // The root panel is pushed directly instead of through Open.
    manager->TrackWindow(root);
    auto* a = MakeWindow<TestPopup>("PopupA");
    auto* b = MakeWindow<TestPopup>("PopupB");
    a->Open();
    b->Open();
    auto* panel = MakeWindow<TestPanel>("PanelFull");
    panel->Open();
    EXPECT_TRUE(panel->IsCanvasActive());
    EXPECT_FALSE(root->IsCanvasActive());
    EXPECT_FALSE(a->IsCanvasActive());
    EXPECT_FALSE(b->IsCanvasActive());

    auto* over = MakeWindow<TestPopup>("PopupOver");
    // A popup above the panel changes nothing beneath it: the panel stays visible and the windows
    // it hides stay hidden.
    over->Open();
    EXPECT_TRUE(panel->IsCanvasActive());
    EXPECT_FALSE(b->IsCanvasActive());

    over->Close();
    // Popping the panel brings back all three windows at once, because none of those left on the
    // stack is a panel lying above another.
    panel->Close();
    EXPECT_TRUE(root->IsCanvasActive());
    EXPECT_TRUE(a->IsCanvasActive());
    EXPECT_TRUE(b->IsCanvasActive());
}

TEST_F(WindowTest, BackKeyReachesOnlyTheTopWindow) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    auto* b = MakeWindow<TestPopup>("PopupB");
    a->Open();
    b->Open();
    Back();
    EXPECT_EQ(b->backs, 1);
    EXPECT_EQ(a->backs, 0);
    // TestPopup closes itself on a back key, so the next press reaches the window beneath.
    EXPECT_EQ(manager->TopWindow(), a);
    Back();
    EXPECT_EQ(a->backs, 1);
    EXPECT_EQ(b->backs, 1);
}

TEST_F(WindowTest, BackKeyIsIgnoredWhileTheTopIsLockedOrInputIsBlocked) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    a->Open();
    a->LockInput();
    Back();
    EXPECT_EQ(a->backs, 0);
    a->UnlockInput();

    int owner = 0;
    manager->RegisterBlockControl(&owner);
    // The owner's address is the key. The second registration adds nothing, so the single release
    // below is enough to lift the block.
    manager->RegisterBlockControl(&owner);  // counted once
    EXPECT_FALSE(TakesInput(a));
    Back();
    EXPECT_EQ(a->backs, 0);
    manager->ReleaseBlockControl(&owner);
    EXPECT_TRUE(TakesInput(a));
    Back();
    EXPECT_EQ(a->backs, 1);
}

TEST_F(WindowTest, ClosingAWindowBeneathTheTopTakesItOffTheStack) {
    auto* root = MakeWindow<TestRootPanel>("MainRootPanel");
    manager->TrackWindow(root);
    auto* a = MakeWindow<TestPopup>("PopupA");
    auto* b = MakeWindow<TestPopup>("PopupB");
    a->Open();
    b->Open();

    a->Close();
    EXPECT_FALSE(a->IsCanvasActive());
    EXPECT_EQ(manager->Windows(), (std::vector<WindowBase*>{root, b}));
    // The push of b had already locked this window. Closing it leaves the usual single lock of a
    // closed window, not two, so a later Open can bring the count to 0.
    EXPECT_EQ(a->LockCount(), 1);
    // The top was not involved in the removal, so its lock count must not change.
    EXPECT_EQ(b->LockCount(), 0);
    EXPECT_TRUE(TakesInput(b));

    Back();  // closes B
    Back();  // reaches the root panel, not the closed A
    EXPECT_EQ(a->backs, 0);
    EXPECT_EQ(manager->Windows(), std::vector<WindowBase*>{root});
    // The lock that came with the first push over the root panel is released once the panel is on
    // top again.
    EXPECT_EQ(root->LockCount(), 0);
}

TEST_F(WindowTest, ClosingAWindowNotOnTheStackWarnsAndHidesIt) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    // The canvas is shown without tracking, so Close finds nothing to pop but still has to hide
    // the window.
    a->SetCanvasVisible(true);
    a->Close();
    EXPECT_FALSE(a->IsCanvasActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Untracked window requested removal : PopupA"));
}

TEST_F(WindowTest, AllClosePopupsClosesDownToTheRootPanel) {
    auto* root = MakeWindow<TestRootPanel>("MainRootPanel");
    manager->TrackWindow(root);
    std::vector<TestPopup*> popups;
    for (const char* name : {"PopupA", "PopupB", "PopupC"}) {
        popups.push_back(MakeWindow<TestPopup>(name));
        popups.back()->Open();
    }
    // Closing goes down from the top and stops at the root panel, which gets its input back.
    manager->AllClosePopups();
    EXPECT_EQ(manager->Windows(), std::vector<WindowBase*>{root});
    for (auto* p : popups) EXPECT_FALSE(p->IsCanvasActive());
    EXPECT_TRUE(TakesInput(root));
}

TEST_F(WindowTest, AllClosePopupsNeverClosesTheBottomWindow) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    a->Open();
    // There is no root panel here, so the rule that the bottom window stays is what keeps this
    // popup open.
    manager->AllClosePopups();
    EXPECT_EQ(manager->WindowCount(), 1);
    EXPECT_TRUE(a->IsCanvasActive());
}

TEST_F(WindowTest, FadeInRunsOnRealTimeAndEndsFullyOpaque) {
    // With game time stopped, alpha can only rise if the fade uses real time. After 30 frames,
    // half a second, it is near 0.5, and after 70 it must be exactly 1, not merely close.
    Time::SetTimeScale(0);
    auto* a = MakeWindow<TestPopup>("PopupA");
    a->Open();
    EXPECT_EQ(a->WindowCanvasGroup()->alpha, 0);
    Frames(30);
    EXPECT_GT(a->WindowCanvasGroup()->alpha, 0.4f);
    EXPECT_LT(a->WindowCanvasGroup()->alpha, 0.6f);
    Frames(40);
    EXPECT_EQ(a->WindowCanvasGroup()->alpha, 1.0f);
}

TEST_F(WindowTest, SceneChangeEmptiesTheStackAndPushesTheNewRootPanelOnceReady) {
    auto* a = MakeWindow<TestPopup>("PopupA");
    a->Open();
    // The builder runs when the scene is loaded. Its panel starts out not ready, which holds up
    // the push.
    SceneManager::Current().Register("MainScene", [] {
        auto* panel = GameObject::Create("MainRootPanel")->AddComponent<TestRootPanel>();
        panel->ready = false;
    });

    // Starting the change blocks input and empties the stack before the old scene goes away, so no
    // window of that scene stays tracked.
    manager->StartSceneChange();
    EXPECT_TRUE(manager->IsBlocked());
    EXPECT_EQ(manager->WindowCount(), 0);
    SceneManager::Current().LoadScene("MainScene");
    // The block is lifted at once, but the returned routine finishes only when the new root panel
    // is ready and pushed.
    auto done = manager->EndSceneChange();
    EXPECT_FALSE(manager->IsBlocked());
    Frames(3);
    EXPECT_FALSE(done.IsDone());
    EXPECT_EQ(manager->WindowCount(), 0);

    // The panel was created inside the scene builder, so it has to be found by name.
    auto* panel = GameObject::Find("MainRootPanel")->GetComponent<TestRootPanel>();
    EXPECT_TRUE(panel->IsCanvasActive());  // visible as the scene built it
    panel->ready = true;
    Frames(1);
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(manager->TopWindow(), panel);
    EXPECT_EQ(panel->LockCount(), 0);
}

TEST_F(WindowTest, SceneWithoutRootPanelLeavesTheStackEmpty) {
    SceneManager::Current().Register("Empty", [] { GameObject::Create("Nothing"); });
    manager->StartSceneChange();
    SceneManager::Current().LoadScene("Empty");
    auto done = manager->EndSceneChange();
    // With no root panel to wait for, the routine is complete without a single step.
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(manager->WindowCount(), 0);
}

TEST_F(WindowTest, DialogStartsHiddenAndUnlockedAndPicksUpTheBlockAtItsNextLock) {
    auto* dialog = MakeWindow<TestDialog>("LobbyPage");
    EXPECT_FALSE(dialog->IsCanvasActive());
    // A dialog begins without the lock that a window starts with.
    EXPECT_FALSE(dialog->IsLocked());
    dialog->Open();
    EXPECT_TRUE(dialog->IsCanvasActive());
    EXPECT_TRUE(dialog->Enabled());

    manager->RegisterBlockControl(manager);
    auto* group = dialog->GetComponent<CanvasGroup>();
    EXPECT_TRUE(group->interactable);  // dialogs are not refreshed by the block
    // The pair leaves the dialog's own locks balanced, but it makes the dialog work out its input
    // flags again. The manager's block is seen at that point, so the group ends up not
    // interactable.
    dialog->LockInput();
    dialog->UnlockInput();
    EXPECT_FALSE(group->interactable);
    dialog->Close();
    EXPECT_FALSE(dialog->Enabled());
}
