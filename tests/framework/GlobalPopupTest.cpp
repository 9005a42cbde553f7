/*
 * Drives one popup through opening, answering and closing, and checks that its result, callback,
 * waiting coroutine and place in the window stack agree. Open returns a Result that stays pending
 * until a tap, the back button, a close or a later Open completes it. On an answer the result is
 * marked done first, then the callback runs, and a coroutine waiting on the result resumes in the
 * next frame.
 */
#include "framework/GlobalPopupManager.h"

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/UiInput.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"
#include "GlobalMessageFixture.h"
#include "tests/support/ScreenTap.h"

using namespace engine;

namespace {
class GlobalPopupTest : public GlobalMessageTest {
protected:
    // The base constructor has already registered the templates by now. Each test gets a new
    // fixture and so a new popup, and no open question carries over.
    GlobalPopupTest() { popup = Spawn<GlobalPopupManager>(WindowTemplates::GLOBAL_POPUP); }
    std::string TextOf(const char* name) { return Control<Text>(popup, name)->text; }
    // The yes button of the layout showing.
    testing::AssertionResult TapYes() {
        return TapWhenShown("Button_Yes", [this] { Frames(1); });
    }
    GlobalPopupManager* popup = nullptr;
};

// Adds 10 for yes and 1 for no, so the sum shows both the answer and that the waiter resumed just
// once: 10 is one yes, 1 is one no, 0 means it is still waiting. The frame number is taken on
// resuming, to compare with the frame of the tap.
Routine CoAsk(GlobalPopupManager::Result result, int* answers, uint64_t* frame) {
    co_await result;
    *answers += result->Value ? 10 : 1;
    *frame = Time::FrameCount();
}
}  // namespace

TEST_F(GlobalPopupTest, TemplateStartsClosedAndSetsTheInstance) {
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GlobalPopupManager::Instance.Get(), popup);
    EXPECT_EQ(popup->gameObject().Name(), "GlobalPopupManager");
    EXPECT_FALSE(popup->IsCanvasActive());
    // Spawning alone doesn't put the popup on the window stack; that happens on Open.
    EXPECT_EQ(manager->WindowCount(), 0);
}

TEST_F(GlobalPopupTest, EachLayoutShowsOnlyItsOwnButtons) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* layout;
    };
    // The arguments choose the layout: one label id, two label ids, or a currency with a price.
    // Ids 1 and 8 read OK and Cancel in English.
    const Case cases[] = {
        {"one button", [&] { popup->Open(20001, 20005, 1, true); }, "Obj_Yes"},
        {"yes or no", [&] { popup->Open(20001, 20005, 1, 8, true); }, "Obj_YesOrNo"},
        {"price", [&] { popup->Open(20001, 20005, CurrencyType::Gem, 1500, true); }, "Obj_YesOrNoWithPrice"},
    };
    for (const auto& c : cases) {
        c.open();
        // Going through all three names also catches a layout left visible by the previous case.
        // The std::string makes this a comparison of text, where two const char* would compare
        // addresses.
        for (const char* layout : {"Obj_Yes", "Obj_YesOrNo", "Obj_YesOrNoWithPrice"})
            EXPECT_EQ(Shown(popup, layout), std::string(layout) == c.layout) << c.name << ": " << layout;
        EXPECT_EQ(TextOf("TitleText"), "Notice") << c.name;
        EXPECT_EQ(TextOf("ContentsText"), StringTable::GetString(20005)) << c.name;
        // Ends this question so that the next case opens a closed popup instead of replacing an
        // open one.
        popup->Close(false);
        Frames(1);
    }
}

TEST_F(GlobalPopupTest, PriceShowsPlainDigitsAndTheCurrencyIcon) {
    // The popup takes its currency icons from the sprite names set here, so they must be in place
    // before Open.
    auto* art = GameObject::Create("Art", &manager->gameObject())->AddComponent<ResourceManager>();
    art->CurrencyGold = "icon_gold";
    art->CurrencyBell = "icon_bell";
    popup->Open("Buy", "Buy this?", CurrencyType::Gold, 1500, StringConstants::CANCEL, true, nullptr);
    // The price has no thousands separator: 1500 is not shown as 1,500.
    EXPECT_EQ(TextOf("Text_Price"), "1500");
    auto* icon = Control<Image>(popup, "Image_Currency");
    EXPECT_EQ(icon->sprite, "icon_gold");
    popup->Close(false);
    Frames(1);
    popup->Open("Buy", "Buy this?", CurrencyType::HonorBell, 20, "No", true, nullptr);
    EXPECT_EQ(icon->sprite, "icon_bell");
}

TEST_F(GlobalPopupTest, YesLabelOfTheTwoButtonLayoutComesFromItsId) {
    popup->Open(20001, 20005, StringConstants::CONFIRM, StringConstants::CANCEL, true);
    EXPECT_EQ(TextOf("Text_YesButton"), "OK");
}

TEST_F(GlobalPopupTest, ResultIsDoneBeforeTheCallbackRunsAndTheWaiterResumesNextFrame) {
    bool doneInCallback = false, valueInCallback = false;
    // Declared ahead of the call because the callback captures it by reference. When the tap runs
    // the callback, it already holds the handle that Open returned.
    GlobalPopupManager::Result result;
    result = popup->Open(20001, 20005, 1, 8, true, [&](bool answer) {
        doneInCallback = result->IsDone;
        valueInCallback = result->Value == answer;
    });
    int answers = 0;
    uint64_t frame = 0;
    popup->StartCoroutine(CoAsk(result, &answers, &frame));
    EXPECT_TRUE(popup->IsCanvasActive());
    EXPECT_EQ(manager->TopWindow(), popup);

    ASSERT_TRUE(TapYes());
    EXPECT_TRUE(doneInCallback);
    EXPECT_TRUE(valueInCallback);
    EXPECT_TRUE(result->Value);
    EXPECT_FALSE(popup->IsCanvasActive());
    EXPECT_EQ(manager->WindowCount(), 0);
    // Read after the tap, since waiting for the button may itself take frames. The popup is closed
    // at this point, and one more frame brings the waiter back with frame equal to tapped + 1.
    uint64_t tapped = Time::FrameCount();
    Frames(1);
    EXPECT_EQ(answers, 10);
    EXPECT_EQ(frame, tapped + 1);
}

TEST_F(GlobalPopupTest, TappingTheButtonOnScreenAnswers) {
    // Screen y grows upwards: half of 1280 is 640, and 640 - 150 gives 490. The x is half of 720,
    // which is 360.
    auto result = popup->Open(20001, 20005, 1, true);
    // The one button sits 150 below the centre of the 720x1280 screen.
    UiInput::Tap({360, 490});
    EXPECT_TRUE(result->IsDone);
    EXPECT_TRUE(result->Value);
}

TEST_F(GlobalPopupTest, NullCallbackStillCompletesTheResult) {
    auto result = popup->Open("Title", "Text", "Yes", "No", true, nullptr);
    ASSERT_TRUE(TapWhenShown("Button_No", [this] { Frames(1); }));
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
}

TEST_F(GlobalPopupTest, OneButtonCallbackRunsOnClose) {
    int calls = 0;
    popup->Open("Title", "Text", "OK", true, [&] { ++calls; });
    TapYes();
    EXPECT_EQ(calls, 1);
}

TEST_F(GlobalPopupTest, BackDeclinesOnlyWhenAllowed) {
    // The last argument here decides whether the back button may decline. With true, back counts
    // as a no; with false, the question stays pending and the popup stays on top.
    auto allowed = popup->Open(20001, 20005, 1, 8, true);
    Back();
    EXPECT_TRUE(allowed->IsDone);
    EXPECT_FALSE(allowed->Value);
    EXPECT_EQ(manager->WindowCount(), 0);
    Frames(1);

    auto refused = popup->Open(20001, 20005, 1, 8, false);
    Back();
    EXPECT_FALSE(refused->IsDone);
    EXPECT_TRUE(popup->IsCanvasActive());
    EXPECT_EQ(manager->TopWindow(), popup);
}

TEST_F(GlobalPopupTest, OpeningAgainWhileOpenDeclinesTheEarlierResult) {
    bool firstCalled = false;
    auto first = popup->Open(20001, 20005, 1, 8, true, [&](bool) { firstCalled = true; });
    int answers = 0;
    uint64_t frame = 0;
    popup->StartCoroutine(CoAsk(first, &answers, &frame));

    bool secondAnswer = false;
    // The popup has one question at a time, so this Open completes the first result as a no before
    // showing the second. The first callback is not run for that, which firstCalled checks at the
    // end.
    auto second = popup->Open(20001, 20007, 1, true, [&] { secondAnswer = true; });
    EXPECT_TRUE(first->IsDone);
    EXPECT_FALSE(first->Value);
    EXPECT_FALSE(second->IsDone);
    // The same window object is opened twice, yet it must stand on the stack once and cause no
    // warning.
    EXPECT_EQ(manager->WindowCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Frames(1);
    EXPECT_EQ(answers, 1);  // the earlier opener goes on instead of hanging

    TapYes();
    EXPECT_TRUE(second->IsDone && second->Value);
    EXPECT_TRUE(secondAnswer);
    EXPECT_FALSE(firstCalled);
}

TEST_F(GlobalPopupTest, ACallbackThatOpensThePopupAgainKeepsItShowing) {
    GlobalPopupManager::Result followUp;
    popup->Open("Buy", "Buy this?", "Yes", "No", true, [&](bool yes) {
        // This opens the popup from inside its own answer. The closing that belongs to the first
        // question must not hide the second one or take it off the stack.
        if (yes) followUp = popup->Open(20001, 20005, 1, true);
    });
    TapYes();
    ASSERT_TRUE(followUp);
    EXPECT_FALSE(followUp->IsDone);
    EXPECT_TRUE(popup->IsCanvasActive());
    EXPECT_EQ(manager->TopWindow(), popup);
    // The follow-up has to outlast the next frames as well as the call itself, and still take a
    // tap.
    Frames(2);
    TapYes();
    EXPECT_TRUE(followUp->IsDone);
}

TEST_F(GlobalPopupTest, ClosingDownToTheRootPanelDeclinesThePopup) {
    auto* root = MakeWindow<TestRootPanel>("MainRootPanel");
    // The root panel has to be tracked below the popup, as it is the one window that
    // AllClosePopups is expected to leave.
    manager->TrackWindow(root);
    auto result = popup->Open(20001, 20005, 1, 8, true);
    manager->AllClosePopups();
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(result->Value);
    EXPECT_EQ(manager->Windows(), std::vector<WindowBase*>{root});
}

TEST_F(GlobalPopupTest, AnswerReachesThePopupEvenUnderTheClickBlocker) {
    auto* blocker = MakeWindow<TestPopup>("NetworkClickBlocker");
    auto result = popup->Open(20001, 20005, 1, true);
    // Tracked after the popup opened, so the blocker is on top and the popup has to be removed
    // from the middle of the stack. Close(true) gives the answer directly, without a tap.
    blocker->TrackWindow();
    popup->Close(true);
    EXPECT_TRUE(result->IsDone);
    EXPECT_EQ(manager->Windows(), std::vector<WindowBase*>{blocker});
    EXPECT_FALSE(popup->IsCanvasActive());
}
