// The profile's lessons over the profile popup, touched where a finger would through the hit test.
#include <gtest/gtest.h>

#include "lobby/TutorialManager.h"
#include "tests/cards/ProfileFixture.h"
#include "tests/support/HitTest.h"

using namespace HitTest;
using S = TutorialDetailStep;

namespace {

class ProfileLessonTest : public ProfileTest {
protected:
    // A highlight copy (shown, drawn over the dark cover) lies exactly on the control it stands for.
    void ExpectOver(const char* copy, const char* original) {
        engine::GameObject* a = HitTest::Shown(std::string("TutorialManager/") + copy);
        engine::GameObject* b = HitTest::Shown(original);
        ASSERT_TRUE(a && b) << copy;
        engine::Rect r = a->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Rect o = b->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.x, o.x, 0.5f) << copy;
        EXPECT_NEAR(r.y, o.y, 0.5f) << copy;
        EXPECT_NEAR(r.width, o.width, 0.5f) << copy;
        EXPECT_NEAR(r.height, o.height, 0.5f) << copy;
    }
};

TEST_F(ProfileLessonTest, TheShamanLessonsLieOverTheProfilePopupAndTheirCopiesOverItsTabs) {
    SetTutorialStep(static_cast<int>(TutorialStep::CardSettingInfo));
    profile->OpenPopup();
    Frames(2);
    auto* overlay = TutorialManager::Instance.Get();
    ASSERT_TRUE(overlay && overlay->IsOpen());
    ASSERT_EQ(overlay->CurrentStep(), S::ShamanUpgradeInfo);
    engine::GameObject* message = overlay->MessageBox();
    ASSERT_TRUE(message);
    engine::Graphic* top = engine::UiInput::Raycast(CentreOf(*message));
    ASSERT_TRUE(top);
    EXPECT_TRUE(IsWithin(top->gameObject(), overlay->gameObject())) << ReachedAt(CentreOf(*message));

    // The upgrade tab's copy lies on the real tab.
    ExpectOver("Obj_ProfileUpgradeTab", "PopupUserProfile/Tab_Upgrade");

    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    EXPECT_EQ(overlay->CurrentStep(), S::ShamanSkinInfo);
    Frames(1);
    ExpectOver("Obj_ProfileSkinTab", "PopupUserProfile/Tab_Skin");
}

}  // namespace
