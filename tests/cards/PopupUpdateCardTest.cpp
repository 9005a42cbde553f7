// The new-card reveal: the grade's effect first, the card after 0.7 s, the details on a tap, and
// no card of an earlier reveal showing up over a later one.
#include <gtest/gtest.h>

#include "CardScreenFixture.h"
#include "backend/PlayerModelServices.h"
#include "engine/Camera.h"

namespace {

// Follows the new-card reveal on the frame clock: the grade's effect shows at once and the card
// after a wait of 0.7 s, about 42 frames. The reveal is reached through its static instance, so
// the same accessor serves those opened by a test and those opened by the model. The tests stop on
// both sides of the wait to pin down when the card appears.
class PopupUpdateCardTest : public CardScreenTest {
protected:
    PopupUpdateCardTest() { Frames(2); }  // the clock's first frames have no length
    PopupUpdateCard* Reveal() const { return PopupUpdateCard::Instance.Get(); }
    bool CardShown() { return Reveal()->mCard->gameObject().ActiveSelf(); }
    // Collects every active effect, so comparing with a list of one grade also proves that the
    // others are off.
    std::vector<GradeType> EffectsShown() {
        std::vector<GradeType> shown;
        for (auto [grade, effect] : Reveal()->mGradeEffects)
            if (effect && effect->ActiveSelf()) shown.push_back(grade);
        return shown;
    }
};

}  // namespace

TEST_F(PopupUpdateCardTest, ALegendShowsOnlyItsEffectThenTheCardAfterTheWait) {
    auto result = OpenNewCardReveal(Unowned(1000005));
    ASSERT_TRUE(result);
    EXPECT_EQ(EffectsShown(), std::vector<GradeType>{GradeType::Legend});
    EXPECT_FALSE(CardShown());
    Frames(40);  // 0.67 s
    EXPECT_FALSE(CardShown());
    Frames(4);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Reveal()->mCard->Data()->ID, 1000005);
    Back();
    EXPECT_TRUE(result->IsDone);
}

TEST_F(PopupUpdateCardTest, AClosedRevealShowsNoCardOverTheNextOne) {
    auto first = OpenNewCardReveal(Unowned(1000003));
    Frames(20);
    Reveal()->Close();
    EXPECT_TRUE(first->IsDone);
    auto second = OpenNewCardReveal(Unowned(2000001));
    EXPECT_EQ(EffectsShown(), std::vector<GradeType>{GradeType::Normal});
    // The first reveal ran 20 frames, so its wait had 22 left and would end within these 30. The
    // second needs 42 of its own: it is still hidden at 30 and shown at 45.
    Frames(30);  // the first reveal's wait would have ended here
    EXPECT_FALSE(CardShown());
    Frames(15);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Reveal()->mCard->Data()->ID, 2000001);
}

TEST_F(PopupUpdateCardTest, TheModelsNewCardsAreRevealedOneByOneAndTheDetailsLowerTheGlobalCamera) {
    // The hook is static and outlives the test, hence the reset on the last line.
    PlayerModelServices::OpenNewCardPopup = [](const CardData& card) { return OpenNewCardReveal(card); };
    auto camera = engine::GameObject::Create("GlobalCamera");
    camera->tag = "GlobalCamera";
    auto* global = camera->AddComponent<engine::Camera>();
    global->depth = 5;
    // The merge runs as a coroutine that waits for each reveal to close before opening the next,
    // and it is done only after the last one.
    engine::Coroutine merge = model->UpdateCards({{2000001, Unowned(2000001)}, {1000003, Unowned(1000003)}});
    ASSERT_NE(Reveal(), nullptr);
    EXPECT_EQ(Reveal()->Data().ID, 2000001);
    // 0.75 s, just past the wait, so that the card is there to be tapped.
    Frames(45);
    ASSERT_TRUE(Tap("PopupUpdateCard/Card"));
    auto* info = registry->PopupUpgradeAndInfo();
    ASSERT_TRUE(info->IsOpen());
    EXPECT_EQ(info->ShownCard()->ID, 2000001);
    EXPECT_EQ(global->depth, -1);
    info->Close();
    // The camera gets its depth back in the frames after the close, not within the call.
    Frames(2);
    EXPECT_EQ(global->depth, 5);
    EXPECT_TRUE(Reveal()->IsOpen()) << "the reveal stays through the details";
    Reveal()->Close();
    Frames(2);
    EXPECT_EQ(Reveal()->Data().ID, 1000003);
    Reveal()->Close();
    Frames(2);
    EXPECT_TRUE(merge.IsDone());
    PlayerModelServices::Reset();
}
