/*
 * Checks how a help text is cut into pages and how the help popup shows, refuses and remembers
 * topics. The first test works on the splitting alone; the others open the popup through the
 * fixture. OpenPopup gives an empty result when nothing is shown, and otherwise one that is done
 * once the popup closes. Its second argument asks for a first-visit showing, which depends on the
 * seen marks in the save data.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lobby/HelpPages.h"
#include "lobby/PopupHelp.h"
#include "LobbyPopupFixture.h"

using namespace engine;

TEST(HelpPages, SentencesBecomePagesUpToTheFirstEmptyPiece) {
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    // Text is cut at each full stop, line breaks are removed and the space after a stop stays. The
    // stop at the end leaves an empty last piece, which is not shown.
    const Case cases[] = {
        {"First page. Second page. Third page.", {"First page", " Second page", " Third page"}},
        {"One page. Two pages", {"One page", " Two pages"}},
        {"Line\none.\nLine two.\n", {"Lineone", "Line two"}},
        {"No stop at all", {"No stop at all"}},
        {"A.. B.", {"A", "", " B"}},  // only one piece is dropped for the empty sentence
        {"", {}},
    };
    for (const auto& c : cases) {
        HelpPages pages = HelpPages::Split(c.text);
        // The page list may hold more pieces than are shown, so only those up to maxIndex are
        // compared. An empty text needs maxIndex to be -1, which gives an empty range.
        std::vector<std::string> shown(pages.pages.begin(), pages.pages.begin() + (pages.maxIndex + 1));
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

namespace {
class HelpPopupTest : public LobbyPopupTest {
protected:
    HelpPopupTest() { help = Spawn<PopupHelp>(LobbyTitleTemplates::HELP); }
    std::string Page() { return TextOf(help, "Text_Desc"); }
    PopupHelp* help = nullptr;
};
}  // namespace

TEST_F(HelpPopupTest, WalksThePagesOfTheTopicsFirstRowWithArrows) {
    // With false the topic is shown whether or not it was seen before.
    auto result = help->OpenPopup(HelpType::Lobby, false);
    ASSERT_TRUE(result);
    EXPECT_EQ(TextOf(help, "Text_Title"), "Lobby");
    EXPECT_EQ(Page(), "First page");
    EXPECT_FALSE(Shown(help, "Obj_Prev"));
    EXPECT_TRUE(Shown(help, "Obj_After"));

    ASSERT_TRUE(Tap("Obj_After"));
    EXPECT_EQ(Page(), " Second page");
    EXPECT_TRUE(Shown(help, "Obj_Prev"));
    ASSERT_TRUE(Tap("Obj_After"));
    EXPECT_EQ(Page(), " Third page");
    EXPECT_FALSE(Shown(help, "Obj_After"));
    help->OnClickAfter();  // past the end stays on the last page
    EXPECT_EQ(help->CurrentIndex(), 2);
    ASSERT_TRUE(Tap("Obj_Prev"));
    EXPECT_EQ(Page(), " Second page");
    // From page index 1 the first call reaches 0 and the second must stay there.
    help->OnClickPrev();
    help->OnClickPrev();
    EXPECT_EQ(help->CurrentIndex(), 0);
    // Turning pages must not complete the result; only closing does.
    EXPECT_FALSE(result->IsDone);
}

TEST_F(HelpPopupTest, BackKeyAndCloseButtonCloseIt) {
    // The same popup is opened twice, so the second round also shows that it can be used again
    // after closing.
    for (bool back : {true, false}) {
        auto result = help->OpenPopup(HelpType::CardSetting, false);
        ASSERT_TRUE(result);
        EXPECT_EQ(help->MaxIndex(), 1);
        if (back)
            Back();
        else
            ASSERT_TRUE(Tap("Button_Close"));
        EXPECT_TRUE(result->IsDone);
        EXPECT_EQ(manager->WindowCount(), 0);
        Frames(1);
    }
}

TEST_F(HelpPopupTest, AFirstVisitShowsATopicOnceAndTheHelpButtonAlways) {
    save.HelpDatas.erase(HelpType::PVP);
    EXPECT_TRUE(help->OpenPopup(HelpType::Synthesis, true));
    // The topic is marked as soon as it opens, before the player closes it.
    EXPECT_TRUE(save.HelpDatas[HelpType::Synthesis]);
    help->Close();
    Frames(1);
    EXPECT_FALSE(help->OpenPopup(HelpType::Synthesis, true));
    EXPECT_EQ(manager->WindowCount(), 0);
    // The help button passes false and so gets the topic in spite of the mark.
    EXPECT_TRUE(help->OpenPopup(HelpType::Synthesis, false));
}

// The card page's help on its first visit, opened while the lobby's entry still asks for its own
// help, already seen: the card page's stays for the player to read and close.
TEST_F(HelpPopupTest, AHelpAlreadySeenLeavesAnotherTopicsHelpShowing) {
    save.HelpDatas[HelpType::Lobby] = true;
    save.HelpDatas.erase(HelpType::CardSetting);
    auto cards = help->OpenPopup(HelpType::CardSetting, true);
    ASSERT_TRUE(cards);
    // Both topics share one popup object, so the title shows whether the refused request has
    // overwritten the card page's text.
    const std::string title = TextOf(help, "Text_Title");
    EXPECT_FALSE(help->OpenPopup(HelpType::Lobby, true));
    EXPECT_TRUE(help->IsCanvasActive());
    EXPECT_FALSE(cards->IsDone);
    EXPECT_EQ(TextOf(help, "Text_Title"), title);
    ASSERT_TRUE(Tap("PopupHelp/Button_Close"));
    EXPECT_TRUE(cards->IsDone);
}

TEST_F(HelpPopupTest, NoHelpBeforeTutorialStepSixAndNothingRemembered) {
    SetTutorialStep(5);
    EXPECT_FALSE(help->OpenPopup(HelpType::Lobby, false));
    EXPECT_FALSE(help->IsCanvasActive());
    EXPECT_EQ(manager->WindowCount(), 0);
    // Reading through the index operator adds a false entry if there is none, so a missing mark
    // and a false one both pass.
    EXPECT_FALSE(save.HelpDatas[HelpType::Lobby]);
}

TEST_F(HelpPopupTest, ATopicWithoutARowClosesAtOnceInsteadOfFailing) {
    // The missing row is found only after the request, so the popup must leave no window behind
    // and log the topic's name.
    EXPECT_FALSE(help->OpenPopup(HelpType::PVP, false));
    EXPECT_EQ(manager->WindowCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no row for PVP"));
}
