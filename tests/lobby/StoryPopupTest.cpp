/*
 * Drives the story popup by running frames: its pages advance with elapsed time, it closes itself
 * after the last one, and a skip closes it early. One popup is spawned for each test, and the
 * checks read the page component, the window manager and the result of the open call, whose IsDone
 * marks the close.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backend/TitlePopupHooks.h"
#include "lobby/PopupStory.h"
#include "lobby/StoryPages.h"
#include "LobbyPopupFixture.h"

using namespace engine;

namespace {
class StoryPopupTest : public LobbyPopupTest {
protected:
    StoryPopupTest() { story = Spawn<PopupStory>(LobbyTitleTemplates::STORY); }
    // The hook is static, so whatever it holds would outlast this test if it were not cleared.
    ~StoryPopupTest() override { TitlePopupHooks::OpenStoryPopup = nullptr; }
    int Page() { return story->GetComponent<StoryPages>()->CurrentPage(); }
    // Frames of the fixed 1/60 s step for that many game seconds.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    PopupStory* story = nullptr;
};
constexpr float kPage = LobbyTitleTemplates::STORY_PAGE_SECONDS;
constexpr int kPages = LobbyTitleTemplates::STORY_PAGE_COUNT;
}  // namespace

TEST_F(StoryPopupTest, WalksItsPagesInOrderAndClosesItselfAtTheEnd) {
    auto result = story->OpenPopup();
    std::vector<int> seen;
    for (int i = 0; i < kPages; ++i) {
        // Sampling half a page in stays clear of the page change, so a frame of rounding cannot
        // give the neighbouring page.
        Seconds(kPage / 2);
        seen.push_back(Page());
        EXPECT_TRUE(Shown(story, ("Page_" + std::to_string(i + 1)).c_str()));
        Seconds(kPage / 2);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    Frames(2);
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(story->IsCanvasActive());
    EXPECT_EQ(manager->WindowCount(), 0);

    // A skip after the end does nothing.
    log.Clear();
    story->OnClickSkip();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(StoryPopupTest, SkipClosesAtOnceAndTheBackKeyDoesNothing) {
    auto result = story->OpenPopup();
    Seconds(kPage);
    Back();
    EXPECT_FALSE(result->IsDone);
    ASSERT_TRUE(Tap("Button_Skip"));
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(story->IsCanvasActive());
    EXPECT_FALSE(story->GetComponent<Animator>()->Enabled());
}

TEST_F(StoryPopupTest, ReopenedAfterASkipItPlaysWholeFromTheStart) {
    story->OpenPopup();
    Seconds(kPage * 2.5f);
    story->OnClickSkip();
    Frames(1);
    auto again = story->OpenPopup();
    Frames(1);
    EXPECT_EQ(Page(), 0);
    // With four pages this is three page lengths. Had the 2.5 already played still counted, the
    // total would be 5.5 and the story would have ended.
    Seconds(kPage * (kPages - 1));
    EXPECT_FALSE(again->IsDone);  // the first opening's time does not count
    Seconds(kPage);
    Frames(2);
    EXPECT_TRUE(again->IsDone);
}

TEST_F(StoryPopupTest, TitleHookOpensAKeptStory) {
    ASSERT_TRUE(TitlePopupHooks::OpenStoryPopup);
    auto first = TitlePopupHooks::OpenStoryPopup();
    auto* shown = dynamic_cast<PopupStory*>(manager->TopWindow());
    ASSERT_NE(shown, nullptr);
    shown->OnClickSkip();
    EXPECT_TRUE(first->IsDone);
    Frames(1);
    TitlePopupHooks::OpenStoryPopup();
    EXPECT_EQ(manager->TopWindow(), shown);
}
