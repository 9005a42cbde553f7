// The battle tutorial's copies and highlights on the real battle screen and board: each lies on
// what it stands for, a card copy on its hand card, a ground highlight on its board place.
#include <gtest/gtest.h>

#include "battle/TutorialPlaces.h"
#include "battle_screens/BattleTutorial.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ObjectPath.h"
#include "framework/ControlLookup.h"
#include "framework/GameDef.h"
#include "framework/TemplateKit.h"
#include "tests/battle_screens/BattleScreenFixture.h"
#include "units/UnitScreens.h"

namespace {

using Step = TutorialDetailStep;

// Starts a real battle before the overlay is made, because the expected positions are read from
// the live hand and the live camera and not written down as numbers.
class BattleTutorialPlacesTest : public BattleScreenTest {
protected:
    BattleTutorialPlacesTest() {
        h->Start(h->Stage());
        // The fatal ASSERT macros return from the function and cannot be used in a constructor, so
        // a failed start is recorded here and the test goes on to its body.
        EXPECT_TRUE(h->UntilPlaying());
        canvas = engine::GameObject::Create("TutorialCanvas");
        TemplateKit::ScreenRoot(*canvas, 52);
        // The template has to be registered before the load by name in the next statement can find
        // it.
        RegisterBattleTutorialTemplate();
        auto made = engine::Instantiate(engine::Resources::Load(GameDef::StringDef::BATTLE_TUTORIAL), canvas.get());
        // Stays null when the template could not be made; the test asserts on it before its first
        // use.
        layer = made ? made->GetComponent<BattleTutorial>() : nullptr;
    }
    static engine::Vector2 Centre(const engine::GameObject& o) {
        engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    engine::GameObjectPtr canvas;
    BattleTutorial* layer = nullptr;
};

TEST_F(BattleTutorialPlacesTest, TheCardCopiesLieOnTheHandsCardsAndTheGroundHighlightsOnTheBoardsPlaces) {
    ASSERT_TRUE(layer);
    struct CardCase {
        Step step;
        int card;
    };
    // The number is the card's place in the hand, and both object names are built from it. The
    // first, second and last places are sampled.
    for (const CardCase& c : {CardCase{Step::SelectAttacker, 0}, CardCase{Step::SelectTanker, 1},
                              CardCase{Step::SelectGroundSkill, 4}}) {
        SCOPED_TRACE(c.card);
        layer->OnBattleTutorial(c.step);
        // A frame runs between showing the step and reading the rectangles, so that placement done
        // during a frame has happened.
        h->Frames(1);
        engine::GameObject* copy = FindControlObject(layer->gameObject(), "Cards_" + std::to_string(c.card));
        // The copy is searched for under the overlay and the real card by its path in the battle
        // screen, so the two lookups cannot return the same object.
        engine::GameObject* real = engine::FindNamed("BottomController/CardSlot_" + std::to_string(c.card), true);
        ASSERT_TRUE(copy && real);
        ASSERT_TRUE(copy->ActiveSelf());
        // The two objects have different parents, so their local positions cannot be compared;
        // screen rectangles share one space. The width is checked too, since a copy at the wrong
        // scale could still start at the right corner.
        engine::Rect a = copy->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Rect b = real->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_NEAR(a.x, b.x, 0.5f);
        EXPECT_NEAR(a.y, b.y, 0.5f);
        EXPECT_NEAR(a.width, b.width, 0.5f);
    }
    struct GroundCase {
        Step step;
        const char* highlight;
        TutorialPlaces::Place place;
    };
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    // Expected places come from the TutorialPlaces constants, so moving a place there moves the
    // expectation with it. The last two steps use different highlights over the same place.
    for (const GroundCase& c : {GroundCase{Step::CreateAttacker, "Obj_CreateAttacker", TutorialPlaces::ATTACKER},
                                GroundCase{Step::CreateTanker, "Obj_CreateTanker", TutorialPlaces::TANKER},
                                GroundCase{Step::CreateHelper, "Obj_CreateHelper", TutorialPlaces::HELPER},
                                GroundCase{Step::SelectGround, "Obj_UseGroundSkill", TutorialPlaces::GROUND_SKILL},
                                GroundCase{Step::UseGroundSkill, "Obj_SkillRange", TutorialPlaces::GROUND_SKILL}}) {
        SCOPED_TRACE(c.highlight);
        layer->OnBattleTutorial(c.step);
        h->Frames(1);
        engine::GameObject* highlight = FindControlObject(layer->gameObject(), c.highlight);
        ASSERT_TRUE(highlight && highlight->ActiveSelf());
        // The board lies in world space and the highlight on a canvas, so the cell's centre is
        // projected through the main camera before the two are compared within half a pixel.
        engine::Vector3 at = camera->WorldToScreenPoint(TutorialPlaces::Centre(c.place.cell));
        engine::Vector2 centre = Centre(*highlight);
        EXPECT_NEAR(centre.x, at.x, 0.5f);
        EXPECT_NEAR(centre.y, at.y, 0.5f);
    }
}

}  // namespace
