/*
 * Checks how the lobby turns between its pages when the strip is dragged, a bottom button is
 * pressed or an event arrives, and how its back key, profile block and top buttons behave. The
 * fixture builds the scene and plays the entry sequence to its end, so a test starts on page 3
 * with an empty trace. Tests feed input to the swipe, the scroll view or the panel, let frames
 * pass until the glide is over, then read the page number, the strip's position and the trace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LobbySceneFixture.h"
#include "engine/Application.h"
#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "lobby/MainScrollSwipe.h"
#include "tests/support/HitTest.h"
#include "tests/support/TextFit.h"

using namespace engine;

namespace {

class LobbyPagesTest : public LobbySceneTest {
protected:
    LobbyPagesTest() {
        save.HelpDatas[HelpType::Lobby] = true;
        closeAtOnce = true;
        EnterLobby();
        RunEntry();
        swipe = panel->Swiper();
        Frames(20);  // the first glide ends
        // Drops the lines left by the entry, so TraceOf("lobby") holds just what the test itself
        // causes.
        engine::Trace::Clear();
    }
    // Application's state is static and the back key test leaves a quit requested, so it is reset
    // here before another test reads it.
    ~LobbyPagesTest() override { Application::Reset(); }

    // At rest the strip lies at (3 - page) * 720: 0 on page 3, 1440 on page 1, -1440 on page 5.
    float StripX() { return swipe->gameObject().GetComponent<RectTransform>()->AnchoredPosition().x; }
    float StripY() { return swipe->gameObject().GetComponent<RectTransform>()->AnchoredPosition().y; }
    // A drag of the strip by `dx` (screen pixels, positive to the right) in `steps` moves.
    void Drag(float dx, int steps = 1, float dy = 0) {
        // The press point stays the same for the whole drag, and moves are measured from it, not
        // from the move before: -3000 in 12 steps reports -250, -500 and so on. `dy` applies in
        // full from the first move.
        Vector2 press{360, 640};
        swipe->OnBeginDrag({press, press});
        for (int i = 1; i <= steps; ++i) {
            Vector2 at = press + Vector2{dx * static_cast<float>(i) / static_cast<float>(steps), dy};
            swipe->OnDrag({at, press});
            // Sampled after each move, because the glide after the release hides how far the strip
            // went under the finger. A test that starts away from x = 0 must set startX first.
            maxTravel = std::max(maxTravel, std::fabs(StripX() - startX));
        }
        swipe->OnEndDrag({press + Vector2{dx, dy}, press});
    }
    int Page() { return static_cast<int>(panel->CurrentSwipeType()); }
    void Settle() { Frames(20); }
    // Meant for the store, card and pass pages, which the scene fixture registers as TestPage; for
    // a page of another class the cast gives null.
    TestPage* PageAt(MainSwipeType type) { return dynamic_cast<TestPage*>(panel->Page(type)); }

    MainSwipe* swipe = nullptr;
    float startX = 0;
    float maxTravel = 0;
};

}  // namespace

TEST_F(LobbyPagesTest, ADragOfAFifthOfThePageWidthTurnsThePageAndLessReturns) {
    const float W = 720;
    struct Case {
        float dx;
        int page;
    };
    // From the main page (3): the finger moving left shows the page on the right.
    const Case cases[] = {{-0.19f * W, 3}, {-0.2f * W, 4}, {0.2f * W, 3}, {0.19f * W, 3}, {0.25f * W, 2}};
    for (const auto& c : cases) {
        Drag(c.dx);
        Settle();
        EXPECT_EQ(Page(), c.page) << c.dx;
        EXPECT_FLOAT_EQ(StripX(), -(static_cast<float>(c.page) - 3) * W) << c.dx;
        EXPECT_FALSE(swipe->IsDrag());
    }
}

TEST_F(LobbyPagesTest, TheEmptyEndPagesAreNeverReachedByDragging) {
    for (int page : {1, 5}) {
        panel->OnClickBottomButtons(page);
        Settle();
        ASSERT_EQ(Page(), page);
        // 300 is well past the 144 that turns a page elsewhere, so staying put is due to the end
        // of the row and not to a short drag.
        float outward = page == 1 ? 300.0f : -300.0f;
        startX = StripX();
        Drag(outward);
        Settle();
        EXPECT_EQ(Page(), page);
        EXPECT_FLOAT_EQ(StripX(), startX);
    }
}

TEST_F(LobbyPagesTest, AFastLongDragMovesTheStripLessThanOnePage) {
    startX = StripX();
    // 3000 pixels is more than four page widths, yet the strip must stay within one width during
    // the drag and turn a single page on release.
    Drag(-3000, 12);
    EXPECT_LT(maxTravel, 720.0f);
    Settle();
    EXPECT_EQ(Page(), 4);
    EXPECT_FLOAT_EQ(StripX(), -720);
}

TEST_F(LobbyPagesTest, ReleasedAboveItsRestingHeightTheStripBouncesBackWithoutAPageChange) {
    auto* rect = swipe->gameObject().GetComponent<RectTransform>();
    Vector2 press{360, 640};
    swipe->OnBeginDrag({press, press});
    swipe->OnDrag({press + Vector2{-300, 0}, press});
    // Lifts the strip by hand between the last move and the release. The 300 pixel drag would
    // otherwise turn the page, so the result shows that the height is looked at first; both x and
    // y must return to 0.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 5});
    swipe->OnEndDrag({press + Vector2{-300, 0}, press});
    Settle();
    EXPECT_EQ(Page(), 3);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_FLOAT_EQ(StripY(), 0);
}

TEST_F(LobbyPagesTest, ABottomButtonGlidesStraightToAFarPageInAnEighthOfASecond) {
    panel->OnClickBottomButtons(1);
    int frames = 0;
    // Stops at the first page line in the trace, which appears when the glide has arrived. A stop
    // at page 2 on the way would show up here as a different line; 60 frames bound the wait if no
    // line comes.
    while (frames < 60 && TraceOf("lobby").empty()) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(TraceOf("lobby"), (std::vector<std::string>{"lobby page 1"}));
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 10);
    EXPECT_FLOAT_EQ(StripX(), 1440);
    // The button marks count from 0 and the pages from 1, so page 1 lights mark 0 and the mark of
    // page 3, number 2, goes out.
    EXPECT_TRUE(Shown(panel, "Obj_ButtonEnables_0"));
    EXPECT_FALSE(Shown(panel, "Obj_ButtonEnables_2"));
    EXPECT_TRUE(Shown(panel, "Obj_ProfileBG"));
}

TEST_F(LobbyPagesTest, ANewMoveStopsTheOneUnderWay) {
    panel->OnClickBottomButtons(1);
    // Three frames fall inside the glide, which takes at least 8. The first move must leave no
    // "page 1" line behind.
    Frames(3);
    panel->OnClickBottomButtons(5);
    Settle();
    EXPECT_EQ(TraceOf("lobby"), (std::vector<std::string>{"lobby page 5"}));
    EXPECT_FLOAT_EQ(StripX(), -1440);
}

TEST_F(LobbyPagesTest, OnlyTheCurrentPageAndItsNeighboursStayOpen) {
    panel->OnClickBottomButtons(1);
    Settle();
    auto open = [this](MainSwipeType t) { return panel->Page(t)->IsCanvasActive(); };
    EXPECT_TRUE(open(MainSwipeType::Store));
    EXPECT_TRUE(open(MainSwipeType::CardSetting));
    EXPECT_TRUE(open(MainSwipeType::LeftEmpty));
    EXPECT_FALSE(open(MainSwipeType::Main));
    EXPECT_FALSE(open(MainSwipeType::Challenge));
    // A drag's start opens both neighbours of the page it starts on.
    panel->OnClickBottomButtons(4);
    Settle();
    EXPECT_FALSE(open(MainSwipeType::CardSetting));
    swipe->OnBeginDrag({{360, 640}, {360, 640}});
    EXPECT_TRUE(open(MainSwipeType::Main));
    EXPECT_TRUE(open(MainSwipeType::ShamanPass));
}

TEST_F(LobbyPagesTest, TheCurrentPagesButtonAgainTurnsTheStoreAndCardTabsOnly) {
    for (auto type : {MainSwipeType::Store, MainSwipeType::CardSetting}) {
        panel->OnClickBottomButtons(static_cast<int>(type));
        Settle();
        // The first press only moved to the page. These two find it already current, so each one
        // calls the next-tab hook, which adds one to tabChanges.
        panel->OnClickBottomButtons(static_cast<int>(type));
        panel->OnClickBottomButtons(static_cast<int>(type));
        EXPECT_EQ(PageAt(type)->tabChanges, 2);
    }
    panel->OnClickBottomButtons(5);
    Settle();
    panel->OnClickBottomButtons(5);
    EXPECT_EQ(PageAt(MainSwipeType::ShamanPass)->tabChanges, 0);
    EXPECT_EQ(Page(), 5);
}

TEST_F(LobbyPagesTest, StoreAndCardEventsMoveToTheirPageWithPositionOrTab) {
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0.1f);
    Settle();
    EXPECT_EQ(Page(), 1);
    // TestPage starts with normalized and tab at -1, so these values can only have come through
    // the hooks with the event's argument.
    EXPECT_FLOAT_EQ(PageAt(MainSwipeType::Store)->normalized, 0.1f);
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0.6f);  // already there: scrolls
    // Read without settling: on the page already shown, the position is handed over during the
    // event itself.
    EXPECT_FLOAT_EQ(PageAt(MainSwipeType::Store)->normalized, 0.6f);
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_CARD_SETTING, 2);
    Settle();
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(PageAt(MainSwipeType::CardSetting)->tab, 2);
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, 4);
    Settle();
    EXPECT_EQ(Page(), 4);
}

TEST_F(LobbyPagesTest, EventsWithoutAReadableArgumentOrOutsideThePagesAreIgnored) {
    struct Case {
        GAME_EVENT event;
        const char* arg;
    };
    // Both kinds of bad argument are covered: text that does not parse ("x", "far", "yes") and
    // numbers outside the range, such as 0 and 6 where the buttons take 1 to 5.
    const Case cases[] = {{GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, "x"},  {GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, "0"},
                          {GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS, "6"},  {GAME_EVENT::MAIN_OPENCLOSE_DIALOGS, "7"},
                          {GAME_EVENT::MAIN_OPENCLOSE_DIALOGS, "-1"}, {GAME_EVENT::MAIN_OPEN_BEFORE_MOVE, "9"},
                          {GAME_EVENT::MAIN_MOVE_TO_STORE, "far"},     {GAME_EVENT::MAIN_SHAMANPASS_EXCLAMATION_CHECK, "yes"}};
    for (const auto& c : cases) {
        // Cleared for each case, so that a warning from an earlier one cannot satisfy the check.
        log.Clear();
        EventManager::performNewCommonEventArg(c.event, std::string_view(c.arg));
        Settle();
        EXPECT_EQ(Page(), 3) << c.arg;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "the event is ignored")) << c.arg;
    }
    log.Clear();
    EventManager::performNewCommonEvent(GAME_EVENT::MAIN_MOVE_BOTTOM_BUTTONS);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "carries no argument"));
    EXPECT_FALSE(Shown(panel, "Obj_ShamanPassExclamationMark"));
    // The same event with a readable 1 shows the mark, so "yes" above was dropped for its argument
    // and not because the event has no effect.
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_SHAMANPASS_EXCLAMATION_CHECK, 1);
    EXPECT_TRUE(Shown(panel, "Obj_ShamanPassExclamationMark"));
}

TEST_F(LobbyPagesTest, OnAScrollingPageADecisionIsMadeOnceAndAScrollFreesTheStrip) {
    panel->OnClickBottomButtons(4);
    Settle();
    engine::Trace::Clear();
    auto* scroll = GameObject::Find("MainChallengeDialog")->GetComponentInChildren<MainScrollSwipe>();
    ASSERT_TRUE(scroll);
    Vector2 press{360, 640};
    // Mostly upward: the view scrolls, the page stays, event 0 at the end.
    scroll->OnBeginDrag({press, press});
    scroll->OnDrag({press + Vector2{20, 200}, press});
    EXPECT_EQ(scroll->Decision(), MainScrollSwipe::SwipeType::Local);
    // 400 pixels sideways would turn a page, but the first move was 20 across and 200 up and has
    // already settled the drag as a scroll.
    scroll->OnDrag({press + Vector2{-400, 200}, press});
    scroll->OnEndDrag({press + Vector2{-400, 200}, press});
    EXPECT_EQ(TraceOf("lobby"), (std::vector<std::string>{"lobby page 4"}));
    Settle();
    EXPECT_EQ(Page(), 4);
    // The strip heard no end of that drag; its next drag still opens the neighbours and turns.
    EXPECT_FALSE(swipe->IsDrag());
    // Closed by hand so that finding it open after OnBeginDrag proves the drag opened it.
    panel->Page(MainSwipeType::ShamanPass)->Close();
    scroll->OnBeginDrag({press, press});
    EXPECT_TRUE(panel->Page(MainSwipeType::ShamanPass)->IsCanvasActive());
    scroll->OnDrag({press + Vector2{-100, 0}, press});  // decides: a page swipe (not forwarded)
    EXPECT_EQ(scroll->Decision(), MainScrollSwipe::SwipeType::Main);
    // The move before only decided the direction. This one reaches the strip, and its 200 pixels
    // are past the 144 needed to turn to page 5.
    scroll->OnDrag({press + Vector2{-200, 0}, press});
    scroll->OnEndDrag({press + Vector2{-200, 0}, press});
    Settle();
    EXPECT_EQ(Page(), 5);
}

TEST_F(LobbyPagesTest, TheBackKeyAsksAndYesEndsTheGame) {
    Back();
    EXPECT_EQ(GlobalPopupText(), StringTable::GetString(StringConstants::POPUP_EXIT_GAME_DESC));
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_No"));
    Frames(2);
    EXPECT_FALSE(Application::QuitRequested());
    Back();
    ASSERT_TRUE(Tap("GlobalPopupManager/Button_Yes"));
    Frames(2);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 0);
}

TEST_F(LobbyPagesTest, TheProfileBlockShowsLevelExperienceOrMax) {
    model->Level = 1;
    model->CurrentExp = 3;
    Frames(1);
    const StatProto* stat = model->StatProto();
    ASSERT_TRUE(stat && stat->NextExp > 0);
    EXPECT_EQ(TextOf(panel, "Text_Exp"), "3 / " + std::to_string(static_cast<long long>(stat->NextExp)));
    EXPECT_EQ(TextOf(panel, "Text_Level"), "1");
    // Takes the number of stat rows as the highest level. A row whose NextExp is zero or less has
    // no next level to count towards and shows MAX.
    model->Level = static_cast<int>(DataManager::Stats().size());  // the last level needs nothing more
    Frames(1);
    if (model->StatProto() && model->StatProto()->NextExp <= 0) EXPECT_EQ(TextOf(panel, "Text_Exp"), "MAX");
}

TEST_F(LobbyPagesTest, SocialAndMailArePressedOnTheLobbyPageAndLeaveTheOtherPagesTopsFree) {
    GameObject* social = HitTest::Shown("Button_Social");
    GameObject* mail = HitTest::Shown("Button_MailBox");
    ASSERT_TRUE(social && mail);
    // Taken while the lobby page is shown, because the same screen points are tried again after
    // the move to the card page.
    const Vector2 socialAt = HitTest::CentreOf(*social), mailAt = HitTest::CentreOf(*mail);
    EXPECT_TRUE(HitTest::Reaches(*social)) << HitTest::ReachedAt(socialAt);
    EXPECT_TRUE(HitTest::Reaches(*mail)) << HitTest::ReachedAt(mailAt);
    ASSERT_TRUE(HitTest::PressAt("Button_Social"));
    ASSERT_FALSE(opened.empty());
    // The entry sequence may have opened windows already, so the newest one is checked and not the
    // count.
    EXPECT_EQ(opened.back().name, "Social");
    opened.back().result->Done();
    // On the card page (its tabs lie under the top bar) they are gone with the lobby page.
    panel->OnClickBottomButtons(static_cast<int>(MainSwipeType::CardSetting));
    Settle();
    for (Vector2 at : {socialAt, mailAt}) {
        std::string reached = HitTest::ReachedAt(at);
        EXPECT_EQ(reached.find("Button_Social"), std::string::npos) << reached;
        EXPECT_EQ(reached.find("Button_MailBox"), std::string::npos) << reached;
    }
}

TEST_F(LobbyPagesTest, EveryTextOnTheLobbysPagesAndBarsFitsItsBoxWithoutBreakingAWord) {
    for (int page : {3, 2, 4}) {
        SCOPED_TRACE(page);
        panel->OnClickBottomButtons(page);
        Settle();
        // Comparing with an empty list, instead of asking whether the list is empty, makes a
        // failure print the texts that do not fit.
        EXPECT_EQ(TextFit::Overflowing(*GameObject::Find("MainCanvas")), std::vector<std::string>{});
    }
}
