// The tutorial's lessons over the lobby's popups, pressed where a finger would through the hit test.
#include <gtest/gtest.h>

#include "StageSelectFixture.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/PopupHelp.h"
#include "lobby/TutorialManager.h"
#include "tests/support/HitTest.h"

using namespace engine;
using namespace HitTest;
using S = TutorialDetailStep;

namespace {

class TutorialOverPopupsTest : public StageSelectTest {
protected:
    TutorialOverPopupsTest() {
        backend->responders["UpdateTutorial"] = [this](const nlohmann::json&) {
            return nlohmann::json{{"Tutorial", static_cast<int>(model->TutorialStep) + 1}};
        };
    }
    TutorialManager* Overlay() { return TutorialManager::Instance.Get(); }
    // Whether the top-most graphic at the centre of `object` belongs to the overlay.
    bool OverlayOnTopAt(const GameObject& object) {
        Graphic* hit = UiInput::Raycast(CentreOf(object));
        return hit && IsWithin(hit->gameObject(), Overlay()->gameObject());
    }
};

TEST_F(TutorialOverPopupsTest, TheDifficultyLessonLiesOverTheChapterPopupAndItsNormalTabCopyOverTheRealTab) {
    // A player past the reverse tutorial with the first chapter cleared opens the stage popup.
    SetTutorialStep(static_cast<int>(TutorialStep::PlayedReverse));
    model->UpdateStages(Records(26));
    auto* popup = registry->PopupPrepareStage();
    ASSERT_TRUE(popup);
    popup->OpenPanel();
    Frames(2);
    ASSERT_TRUE(Overlay() && Overlay()->IsOpen());
    ASSERT_EQ(Overlay()->CurrentStep(), S::StageLevelInfo);

    // The lesson is drawn over the popup it covers: its message is what a touch there reaches.
    GameObject* message = Overlay()->MessageBox();
    ASSERT_TRUE(message && message->ActiveInHierarchy());
    EXPECT_TRUE(OverlayOnTopAt(*message)) << ReachedAt(CentreOf(*message));
    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    ASSERT_EQ(Overlay()->CurrentStep(), S::ClickStageNormalButton);

    // The Normal tab's copy lies on the real tab, and the hand points at it.
    GameObject* tab = HitTest::Shown("PopupPrepareStage/TabGroup_Level/Tab_Normal");
    ASSERT_TRUE(tab);
    Frames(1);
    EXPECT_NE(ReachedAt(CentreOf(*tab)).find("/Obj_StageNormalButton"), std::string::npos) << ReachedAt(CentreOf(*tab)) << " tab " << CentreOf(*tab).x << "," << CentreOf(*tab).y;
    Vector2 hand = CentreOf(Overlay()->Hand()->gameObject());
    Vector2 tabCentre = CentreOf(*tab);
    EXPECT_NEAR(hand.x - 40, tabCentre.x, 1);
    EXPECT_NEAR(hand.y + 45, tabCentre.y, 1);

    // Pressed there, the popup turns to Normal and the lesson ends.
    UiInput::Tap(tabCentre);
    Frames(5);
    EXPECT_FALSE(Overlay()->IsOpen());
    EXPECT_EQ(save.CurrentStageLevel, StageLevel::Normal);
    EXPECT_EQ(backend->Calls("UpdateTutorial"), 1);
}

TEST_F(TutorialOverPopupsTest, TheStagesFirstHelpWaitsUntilTheDifficultyLessonEnds) {
    SetTutorialStep(static_cast<int>(TutorialStep::PlayedReverse));
    model->UpdateStages(Records(26));
    save.HelpDatas[HelpType::Stage] = false;
    registry->PopupPrepareStage()->OpenPanel();
    Frames(2);
    ASSERT_EQ(Overlay()->CurrentStep(), S::StageLevelInfo);
    // Nothing opens above the lesson to take its touches: the help is not shown yet.
    EXPECT_EQ(manager->TopWindow(), Overlay());
    EXPECT_FALSE(save.HelpDatas[HelpType::Stage]);
    ASSERT_TRUE(PressAt("TutorialManager/Message"));
    Frames(1);
    ASSERT_TRUE(PressAt("TutorialManager/Obj_StageNormalButton"));
    Frames(5);
    EXPECT_FALSE(Overlay()->IsOpen());
    EXPECT_TRUE(save.HelpDatas[HelpType::Stage]) << "the help comes once the lesson is over";
    EXPECT_EQ(manager->TopWindow(), static_cast<WindowBase*>(registry->PopupHelp()));
}

}  // namespace
