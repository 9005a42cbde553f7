/*
 * Drives the notice popup and the mail box popup through taps, the back key and stepped frames,
 * then reads back which objects are shown. The notice tests share a fixture that spawns their
 * popup in its constructor, while the mail box test spawns its own on the plain lobby fixture.
 * OpenPopup has to come before any tap or reading, and the result it returns is what tells a test
 * that the popup has closed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lobby/PopupMailBox.h"
#include "lobby/PopupNotice.h"
#include "LobbyPopupFixture.h"

using namespace engine;

namespace {
class NoticePopupTest : public LobbyPopupTest {
protected:
    NoticePopupTest() { notice = Spawn<PopupNotice>(LobbyTitleTemplates::NOTICE); }
    // Reads the names in the order of Cells() and skips inactive cells, so a comparison covers
    // both the order and what is on screen.
    std::vector<std::string> CellNames() {
        std::vector<std::string> names;
        for (auto* cell : Control<NoticeScrollView>(notice, "ScrollView")->Cells())
            if (cell->gameObject().ActiveInHierarchy()) names.push_back(TextOf(cell, "Text_Name"));
        return names;
    }
    PopupNotice* notice = nullptr;
};
}  // namespace

TEST_F(NoticePopupTest, ListsTheNoticesBeforeTheOneCharacterVersionNewestFirst) {
    auto result = notice->OpenPopup();
    Frames(1);
    EXPECT_TRUE(Shown(notice, "ScrollView"));
    EXPECT_FALSE(Shown(notice, "Obj_DescInfo"));
    EXPECT_EQ(CellNames(), (std::vector<std::string>{"Update Notes v1.0.1", "Update Notes v1.0.0"}));
}

TEST_F(NoticePopupTest, ACellShowsItsTextAndTheBackArrowReturnsToTheList) {
    notice->OpenPopup();
    Frames(1);
    ASSERT_TRUE(Tap("NoticeListCell"));
    EXPECT_FALSE(Shown(notice, "ScrollView"));
    EXPECT_TRUE(Shown(notice, "Obj_DescInfo"));
    EXPECT_EQ(TextOf(notice, "Text_Desc"), "Notes of 1.0.1");
    ASSERT_TRUE(Tap("Button_CloseDesc"));
    EXPECT_TRUE(Shown(notice, "ScrollView"));
    EXPECT_FALSE(Shown(notice, "Obj_DescInfo"));
}

TEST_F(NoticePopupTest, BackKeyAndCloseButtonClose) {
    // Both passes use the same popup, so the second one also proves that it opens again after the
    // back key closed it.
    for (bool back : {true, false}) {
        auto result = notice->OpenPopup();
        if (back)
            Back();
        else
            ASSERT_TRUE(Tap("Button_Close"));
        EXPECT_TRUE(result->IsDone);
        EXPECT_EQ(manager->WindowCount(), 0);
        Frames(1);
    }
}

TEST_F(LobbyPopupTest, MailBoxOpensOnTheFirstTabWithAnEmptyListAndCloses) {
    auto* mail = Spawn<PopupMailBox>(LobbyTitleTemplates::MAIL_BOX);
    auto result = mail->OpenPopup();
    auto* tabs = Control<TabGroup>(mail, "TabGroup");
    EXPECT_EQ(tabs->CurrentIndex(), 0);
    EXPECT_TRUE(Control<Toggle>(mail, "Tab_Mail")->IsOn());
    ASSERT_TRUE(Tap("Tab_Gift"));
    EXPECT_EQ(tabs->CurrentIndex(), 1);
    EXPECT_TRUE(Control<PopupMailScrollView>(mail, "ScrollView")->Cells().empty());
    Back();
    EXPECT_TRUE(result->IsDone);
    Frames(1);
    // The Gift tab was selected when the popup closed, so index 0 here means that opening resets
    // the tab.
    result = mail->OpenPopup();
    EXPECT_EQ(tabs->CurrentIndex(), 0);
    ASSERT_TRUE(Tap("Button_Close"));
    EXPECT_TRUE(result->IsDone);
}
