/*
 * Checks the social popup and its friend rows through the controls a player would use: it taps
 * tabs and buttons by name, then looks at which dialogs and objects are shown. The popup is
 * spawned once per test and can be opened several times, so state left by one opening could leak
 * into the next. The friend row is tested alone, by giving it data directly.
 */
#include "modes/PopupSocial.h"

#include <gtest/gtest.h>

#include "engine/InputField.h"
#include "modes/SocialTemplates.h"
#include "tests/backend/PopupFixture.h"

using namespace engine;

namespace {

class SocialPopupTest : public PopupTest {
protected:
    SocialPopupTest() {
        RegisterSocialTemplates();
        popup = Spawn<PopupSocial>(SocialTemplates::POPUP_SOCIAL);
    }
    DialogBase* Dialog(int i) { return Control<DialogBase>(popup, ("Dialogs_" + std::to_string(i)).c_str()); }

    PopupSocial* popup = nullptr;
};

TEST_F(SocialPopupTest, EveryOpeningShowsTheFriendsTabWhicheverTabWasLast) {
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject().Name(), "PopupSocial");
    ASSERT_EQ(popup->mDialogs.size(), 2u);
    // One popup goes through three rounds, and each round leaves it on the second tab. The checks
    // at the top of the next round therefore fail if closing or opening kept the last tab.
    for (const char* leaveBy : {"back", "Button_Close", "Button_DimClose"}) {
        auto result = popup->OpenPopup();
        EXPECT_TRUE(Dialog(0)->IsCanvasActive()) << leaveBy;
        EXPECT_FALSE(Dialog(1)->IsCanvasActive()) << leaveBy;
        EXPECT_EQ(popup->mTabGroup->CurrentIndex(), 0) << leaveBy;

        ASSERT_TRUE(Tap("TabGroup_1")) << leaveBy;
        EXPECT_FALSE(Dialog(0)->IsCanvasActive()) << leaveBy;
        EXPECT_TRUE(Dialog(1)->IsCanvasActive()) << leaveBy;

        if (std::string(leaveBy) == "back") Back();
        else ASSERT_TRUE(std::string(leaveBy) == "Button_DimClose" ? TapWhereSeen(leaveBy) : Tap(leaveBy)) << leaveBy;
        EXPECT_TRUE(result->IsDone) << leaveBy;
        // No window may be left over, or the next way of leaving would start on top of the old
        // one.
        EXPECT_EQ(manager->WindowCount(), 0) << leaveBy;
    }
}

TEST_F(SocialPopupTest, SearchingChangesNothing) {
    popup->OpenPopup();
    ASSERT_TRUE(Tap("TabGroup_1"));
    auto* field = Control<InputField>(popup, "InputField_Search");
    ASSERT_NE(field, nullptr);
    field->Type("Brack");
    ASSERT_TRUE(Tap("Button_Search"));
    Frames(2);
    // A typed name and a tap bring up no result: the data object stays hidden, the exclamation
    // stays visible, and no message or further window appears.
    EXPECT_FALSE(Shown(popup, "Obj_SearchData"));
    EXPECT_TRUE(Shown(popup, "Obj_Exclamation"));
    EXPECT_TRUE(Dialog(1)->IsCanvasActive());
    EXPECT_EQ(manager->TopWindow(), popup);
    EXPECT_EQ(GlobalPopupText(), "");
    EXPECT_EQ(manager->WindowCount(), 1);
}

TEST_F(SocialPopupTest, AFriendRowShowsTheFriendAndOffersAGiftOnlyWhenNoneWentYet) {
    auto* cell = Spawn<FriendListCell>(SocialTemplates::FRIEND_LIST_CELL);
    ASSERT_NE(cell, nullptr);
    // The same cell takes both records in turn, so the second must overwrite everything from the
    // first: the last play time becomes empty and stage 27 becomes 0. The second name also shows
    // that text outside ASCII arrives unchanged.
    const FriendData cases[] = {{"Brack", "3 hours ago", 27, false}, {"한글이", "", 0, true}};
    for (const auto& data : cases) {
        cell->UpdateContent(data);
        EXPECT_EQ(TextOf(cell, "Text_NickName"), data.NickName);
        EXPECT_EQ(TextOf(cell, "Text_LastPlay"), data.LastPlayGames);
        EXPECT_EQ(TextOf(cell, "Text_CurrentStage"), std::to_string(data.CurrentStage));
        // The button is the inverse of the flag: a friend who was already sent a gift gets a
        // disabled one.
        EXPECT_EQ(cell->mButton_Send->interactable, !data.IsSend) << data.NickName;
    }
}

}  // namespace
