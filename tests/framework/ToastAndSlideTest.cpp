/*
 * Drives the toast, the sliding notices and the click blocker frame by frame and checks what is on
 * screen. Each fixture spawns its window from a template, the test makes a request, and stepping
 * the engine lets animations and waiting loops advance. Durations are counted in frames at 60 a
 * second. Setting the time scale to 0 tells the waits apart: those on real time go on, those on
 * game time stop.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "framework/GlobalSlideManager.h"
#include "framework/NetworkClickBlocker.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "GlobalMessageFixture.h"

using namespace engine;

namespace {
class ToastTest : public GlobalMessageTest {
protected:
    ToastTest() { toast = Spawn<ToastManager>(WindowTemplates::TOAST); }
    Text* ToastText() { return Control<Text>(toast, "ToastText"); }
    // Frames a toast stays: the authored animation on real time.
    static int ToastFrames() { return static_cast<int>(WindowTemplates::TOAST_SECONDS * 60); }
    ToastManager* toast = nullptr;
};

class SlideTest : public GlobalMessageTest {
protected:
    SlideTest() { slide = Spawn<GlobalSlideManager>(WindowTemplates::SLIDE_MESSAGE); }
    // An empty string stands for a hidden message, so the gap between two notices can be told from
    // a notice.
    std::string Showing() { return Shown(slide, "MessageObj") ? Control<Text>(slide, "Text")->text : std::string(); }
    // The frames at which each notice first showed, over `frames` frames.
    std::vector<std::pair<std::string, int>> Timeline(int frames) {
        std::vector<std::pair<std::string, int>> seen;
        std::string last;
        for (int i = 1; i <= frames; ++i) {
            eng.Step();
            std::string now = Showing();
            // A text is recorded on the frame where it differs from the frame before. Because
            // `last` is also updated during a gap, the same text shown again afterwards counts as
            // a new entry, and a notice already showing at the start is recorded at frame 1.
            if (!now.empty() && now != last) seen.emplace_back(now, i);
            last = now;
        }
        return seen;
    }
    GlobalSlideManager* slide = nullptr;
};
}  // namespace

TEST_F(ToastTest, ShowsItsTextAndGoesAwayWhenItsAnimationEnds) {
    EXPECT_EQ(ToastManager::Instance.Get(), toast);
    EXPECT_FALSE(Shown(toast, "Window"));
    toast->Show(StringConstants::TITLE_NOTICE, 1.0f);
    EXPECT_TRUE(Shown(toast, "Window"));
    EXPECT_EQ(ToastText()->text, "Notice");
    EXPECT_EQ(ToastText()->color, Color::White());
    // The toast is checked two frames before its computed end and two frames after it, which
    // leaves room for the rounding in ToastFrames().
    Frames(ToastFrames() - 2);
    EXPECT_TRUE(Shown(toast, "Window"));
    Frames(4);
    EXPECT_FALSE(Shown(toast, "Window"));
}

TEST_F(ToastTest, ASecondToastReplacesTheFirstAndLastsOneWholeAnimationFromThen) {
    toast->Show("first");
    // Half the animation is used up before the second toast. If Show did not restart it, the
    // window would be gone well before the ToastFrames() - 2 frames that follow.
    Frames(ToastFrames() / 2);
    toast->Show(StringConstants::TITLE_NOTICE, Color{1, 0, 0, 1}, 1.0f);
    EXPECT_EQ(ToastText()->text, "Notice");
    EXPECT_EQ(ToastText()->color, (Color{1, 0, 0, 1}));
    Frames(ToastFrames() - 2);
    EXPECT_TRUE(Shown(toast, "Window"));
    Frames(4);
    EXPECT_FALSE(Shown(toast, "Window"));
}

TEST_F(ToastTest, ToastRunsOnWhileTheGameIsPaused) {
    // Game time stands still from here, so the toast can only end because its animation runs on
    // real time.
    Time::SetTimeScale(0);
    toast->Show("paused");
    Frames(ToastFrames() + 2);
    EXPECT_FALSE(Shown(toast, "Window"));
}

TEST_F(ToastTest, MaintenanceWarningStaysTenSecondsOfGameTime) {
    toast->ShowCheck("04:30");
    EXPECT_TRUE(Shown(toast, "CheckWindow"));
    EXPECT_EQ(Control<Text>(toast, "CheckText")->text,
              StringTable::GetStringFormat(StringConstants::TOAST_INSPECT_MESSAGE, {"04:30"}));
    EXPECT_NE(Control<Text>(toast, "CheckText")->text.find("04:30"), std::string::npos);
    // These 300 frames use 5 of the 10 seconds. The 600 frames at scale 0 add nothing, and the
    // last 302 cover the other 5 seconds with two frames to spare.
    Frames(300);
    Time::SetTimeScale(0);
    Frames(600);
    EXPECT_TRUE(Shown(toast, "CheckWindow"));  // game time stood still
    Time::SetTimeScale(1);
    Frames(302);
    EXPECT_FALSE(Shown(toast, "CheckWindow"));
}

TEST_F(SlideTest, QueuedNoticesShowOneAfterAnotherWithTheirGaps) {
    EXPECT_EQ(GlobalSlideManager::Instance.Get(), slide);
    EXPECT_EQ(Showing(), "");
    slide->QueueMessages(SlideMessageType::DailyQuest, "first");
    slide->QueueMessages(SlideMessageType::ShamanPass, "second");
    // The overload with a text id resolves it through the string table, hence "Notice" below. The
    // three message types differ, yet the notices appear in the order they were queued.
    slide->QueueMessages(SlideMessageType::System, StringConstants::TITLE_NOTICE);
    // Three notices at 3 seconds each need about 540 frames, so 600 cover the whole run.
    auto seen = Timeline(600);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "first");
    EXPECT_EQ(seen[1].first, "second");
    EXPECT_EQ(seen[2].first, "Notice");
    // 2.5 s of display and 0.5 s of gap between starts: 180 frames at 60 a second.
    EXPECT_NEAR(seen[1].second - seen[0].second, 180, 2);
    EXPECT_NEAR(seen[2].second - seen[1].second, 180, 2);
    EXPECT_EQ(slide->QueuedCount(), 0u);
}

TEST_F(SlideTest, ANoticeStaysWhileGameTimeStandsStill) {
    slide->QueueMessages(SlideMessageType::DailyQuest, "first");
    slide->QueueMessages(SlideMessageType::DailyQuest, "second");
    Frames(40);  // the loop's first real-time gap, then the first notice
    ASSERT_EQ(Showing(), "first");
    Time::SetTimeScale(0);
    // Ten real seconds pass, far more than a notice's 2.5 seconds of display, which count game
    // time.
    Frames(600);
    EXPECT_EQ(Showing(), "first");
    Time::SetTimeScale(1);
    auto seen = Timeline(200);
    ASSERT_FALSE(seen.empty());
    // The first notice is still showing when the timeline starts and may be its first entry, so
    // only the last entry is checked.
    EXPECT_EQ(seen.back().first, "second");
}

TEST_F(SlideTest, ClearingDropsWhatIsNotShownYet) {
    slide->QueueMessages(SlideMessageType::DailyQuest, "first");
    slide->QueueMessages(SlideMessageType::DailyQuest, "second");
    Frames(40);
    ASSERT_EQ(Showing(), "first");
    slide->ClearMessages();
    // 400 frames are more than two notice periods of 180, so a "second" left in the queue would
    // have appeared.
    auto seen = Timeline(400);
    ASSERT_EQ(seen.size(), 1u);  // the one showing finishes
    EXPECT_EQ(seen[0].first, "first");
    EXPECT_EQ(Showing(), "");
}

TEST_F(GlobalMessageTest, ClickBlockerTakesTouchesIgnoresBackAndNeverShowsItsWholeWord) {
    auto* blocker = Spawn<NetworkClickBlocker>(WindowTemplates::CLICK_BLOCKER);
    auto* below = MakeWindow<TestPopup>("PopupA");
    below->Open();
    // Becoming visible puts the blocker on top of the window stack. The popup beneath loses its
    // input, and the back key goes to the blocker, which does nothing with it.
    blocker->SetVisible(true);
    EXPECT_EQ(manager->TopWindow(), blocker);
    EXPECT_FALSE(TakesInput(below));
    Back();
    EXPECT_EQ(below->backs, 0);
    EXPECT_EQ(manager->TopWindow(), blocker);

    auto* text = Control<Text>(blocker, "Text_Loading");
    std::vector<std::string> steps;
    for (int i = 0; i < 40; ++i) {
        // Only changes of the text are kept, so the list holds the animation's steps rather than
        // one entry per frame.
        if (steps.empty() || steps.back() != text->text) steps.push_back(text->text);
        eng.Step();
    }
    // Letters not yet revealed stay in the text with zero alpha. Each step moves the opening tag
    // to the right, starting in front of the whole word.
    EXPECT_EQ(steps.front(), "<color=#ffffff00>Loading...</color>");
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Loading..<color=#ffffff00>.</color>"), steps.end());
    // An empty tag pair at the end would mean that the whole word is visible, a step the animation
    // leaves out.
    for (auto& s : steps) EXPECT_NE(s, "Loading...<color=#ffffff00></color>");

    // Hiding takes the blocker off the stack again, which gives the popup its input back.
    blocker->SetVisible(false);
    EXPECT_FALSE(blocker->IsCanvasActive());
    EXPECT_EQ(manager->TopWindow(), below);
    EXPECT_TRUE(TakesInput(below));
}
