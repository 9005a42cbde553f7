// The card popup's and the profile's lessons over their popups, touched where a finger would through
// the hit test: each copy lies on the control it stands for.
#include <gtest/gtest.h>

#include "cards/PopupUpgradeAndInfo.h"
#include "data/DataManager.h"
#include "lobby/TutorialManager.h"
#include "tests/cards/ProfileFixture.h"
#include "tests/support/HitTest.h"

using namespace HitTest;
using S = TutorialDetailStep;

namespace {

// Opens a popup at a set tutorial step and walks its lessons by pressing where a finger would,
// comparing the overlay's highlight copies with the real controls on the way. The step is set
// before the popup opens, because opening is what starts the lesson.
class LessonsOverPopupsTest : public ProfileTest {
protected:
    // A highlight copy (shown, drawn over the dark cover) lies exactly on the control it stands for.
    void ExpectOver(const char* copy, const char* original) {
        engine::GameObject* a = HitTest::Shown(std::string("TutorialManager/") + copy);
        engine::GameObject* b = HitTest::Shown(original);
        // A failure here leaves this helper but not the calling test, which goes on to its next
        // check.
        ASSERT_TRUE(a && b) << copy;
        engine::Rect r = a->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Rect o = b->GetComponent<engine::RectTransform>()->ScreenRect();
        // Position and size are each compared within half a unit, which allows for rounding but
        // not for a shifted or scaled copy.
        EXPECT_NEAR(r.x, o.x, 0.5f) << copy;
        EXPECT_NEAR(r.y, o.y, 0.5f) << copy;
        EXPECT_NEAR(r.width, o.width, 0.5f) << copy;
        EXPECT_NEAR(r.height, o.height, 0.5f) << copy;
    }
};

TEST_F(LessonsOverPopupsTest, TheShamanLessonsLieOverTheProfilePopupAndTheirCopiesOverItsTabs) {
    SetTutorialStep(static_cast<int>(TutorialStep::CardSettingInfo));
    profile->OpenPopup();
    Frames(2);
    auto* overlay = TutorialManager::Instance.Get();
    ASSERT_TRUE(overlay && overlay->IsOpen());
    ASSERT_EQ(overlay->CurrentStep(), S::ShamanUpgradeInfo);
    engine::GameObject* message = overlay->MessageBox();
    ASSERT_TRUE(message);
    // The topmost graphic at the message's centre must belong to the overlay; if the popup were
    // drawn above it, the popup's own graphic would be hit.
    engine::Graphic* top = engine::UiInput::Raycast(CentreOf(*message));
    ASSERT_TRUE(top);
    EXPECT_TRUE(IsWithin(top->gameObject(), overlay->gameObject())) << ReachedAt(CentreOf(*message));

    // The upgrade tab's copy lies on the real tab.
    ExpectOver("Obj_ProfileUpgradeTab", "PopupUserProfile/Tab_Upgrade");

    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    EXPECT_EQ(overlay->CurrentStep(), S::ShamanSkinInfo);
    // One frame lets the new step's copy be laid out before it is measured.
    Frames(1);
    ExpectOver("Obj_ProfileSkinTab", "PopupUserProfile/Tab_Skin");
}

// Walks the lesson from the tab hint to the use button. The first and last steps advance by a
// press on the copied control, those between by a press on the message, and each step is checked
// before the next press so that a skipped one shows at once.
TEST_F(LessonsOverPopupsTest, TheCardPopupsLessonsCopiesLieOnItsSortUpgradeAndUseButtons) {
    SetTutorialStep(static_cast<int>(TutorialStep::CreateGift));
    CardData card = CardData::CopyStats(CardData(*DataManager::Animals().Find(1000001)));
    card.Level = 1;
    // The popup's card is also put among the held cards, so both show the same level 1 record.
    model->HasCard[card.ID] = card;
    auto* popup = registry->PopupUpgradeAndInfo();
    ASSERT_TRUE(popup);
    popup->OpenPopup(0, {card}, {}, CardUpgradeSort::CardList, 0);
    Frames(2);
    auto* overlay = TutorialManager::Instance.Get();
    ASSERT_TRUE(overlay && overlay->IsOpen());
    ASSERT_EQ(overlay->CurrentStep(), S::CardSettingInfoTabs);
    ASSERT_TRUE(PressAt("TutorialManager/Obj_CardSettingTab"));
    ASSERT_EQ(overlay->CurrentStep(), S::UpgradeCardStatInfo);
    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    ASSERT_EQ(overlay->CurrentStep(), S::UpgradeSort);
    ExpectOver("Rect_UpgradeSortButton", "PopupUpgradeAndInfo/Window/Button_Sort");
    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    ASSERT_EQ(overlay->CurrentStep(), S::UpgradeButtonInfo);
    ExpectOver("Obj_UpgradeButton", "PopupUpgradeAndInfo/Obj_UpgradeButton");
    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    ASSERT_EQ(overlay->CurrentStep(), S::UpgradeUseButton);
    ExpectOver("Obj_UseButton", "PopupUpgradeAndInfo/Obj_UseButton");
    // The hand points at the use copy, and the copy takes the press there.
    engine::GameObject* use = HitTest::Shown("TutorialManager/Obj_UseButton");
    ASSERT_TRUE(use);
    // The hand's centre lies 40 to the right of the copy's centre and 45 below it: a copy centred
    // at (300, 200) puts the hand at (340, 155).
    engine::Vector2 hand = CentreOf(overlay->Hand()->gameObject()), at = CentreOf(*use);
    EXPECT_NEAR(hand.x - 40, at.x, 1);
    EXPECT_NEAR(hand.y + 45, at.y, 1);
    ASSERT_TRUE(PressAt("TutorialManager/Obj_UseButton"));
    Frames(1);
    EXPECT_EQ(overlay->CurrentStep(), S::CardSetInfo);
}

}  // namespace
