// Floating texts: placed below the world point, animated along the layer's curves for one
// second of game time, then pooled and reused.
#include <gtest/gtest.h>

#include "battle_screens/BattleTextDrawer.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "framework/TemplateKit.h"

namespace {

// Builds the smallest scene in which a text can be placed: a camera to project the world point, a
// canvas, and the drawer on a layer that fills it. The template is made in code, so no asset has
// to be loaded.
class BattleTextDrawerTest : public ::testing::Test {
protected:
    BattleTextDrawerTest() {
        engine::Log::SetEchoLevel(99);
        camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().localPosition = {0, 0, -10};
        // A size of 5 shows 10 world units over the screen height of 1280 px, which gives the 128
        // px per unit used in the position check.
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
        canvas = engine::GameObject::Create("MainCanvas");
        TemplateKit::ScreenRoot(*canvas, 0);
        auto& layer = TemplateKit::Fill(*canvas, "DamageText");
        drawer = layer.AddComponent<BattleTextDrawer>();
        drawer->mRefText = std::make_shared<engine::Template>("BattleText", [](engine::GameObject& root) {
            auto* rect = root.AddComponent<engine::RectTransform>();
            // Anchoring at the lower left corner makes anchored positions count from there, so the
            // screen centre is (360, 640) and not (0, 0).
            rect->anchorMin = rect->anchorMax = {0, 0};
            TemplateKit::Label(root, "Text", "", 30, {0, 0}, {120, 40});
            root.AddComponent<BattleText>();
        });
        // Straight curves, a constant size and no sideways scatter make each expected value simple
        // arithmetic: at half the time the rise is half done and alpha is 0.5.
        drawer->mTextCurveY = engine::AnimationCurve::Linear(0, 0, 1, 1);
        drawer->mTextCurveAlpha = engine::AnimationCurve::Linear(0, 1, 1, 0);
        drawer->mTextSizeCurve = engine::AnimationCurve::Constant(1);
        drawer->mHorizontalRandom = 0;
    }
    // The time scale is global, so a test that pauses must not leave later tests frozen.
    ~BattleTextDrawerTest() override { engine::Time::SetTimeScale(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }

    engine::Engine eng;
    engine::GameObjectPtr camera, canvas;
    BattleTextDrawer* drawer = nullptr;
};

TEST_F(BattleTextDrawerTest, ATextRisesFadesAndReturnsToThePoolAfterOneSecond) {
    Frames(1);
    drawer->ShowText({1, 2, 0}, "35", {0, 1, 0, 1}, false);
    ASSERT_EQ(drawer->RunningCount(), 1u);
    // The pointer is kept past the end of the animation, to show later that the same object comes
    // back out of the pool.
    BattleText* text = drawer->Running()[0].TextObject.Get();
    ASSERT_TRUE(text);
    // (1, 2) less one unit lies at (1, 1): 128 px a unit from the screen centre.
    engine::Vector2 start = drawer->Running()[0].StartAnchoredPos;
    EXPECT_EQ(start, (engine::Vector2{360 + 128, 640 + 128}));
    EXPECT_EQ(text->Text->text, "35");
    Frames(30);
    auto* rect = text->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->AnchoredPosition().y - start.y, 50, 3) << "halfway up a rise of 100";
    EXPECT_NEAR(text->Text->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(text->Text->color.g, 1) << "the colour stays, only its alpha fades";
    // Together with the 30 frames before, this makes 62 frames, just past one second.
    Frames(32);
    EXPECT_EQ(drawer->RunningCount(), 0u);
    EXPECT_EQ(drawer->PooledCount(), 1u);
    EXPECT_FALSE(text->gameObject().ActiveSelf());

    drawer->ShowText({0, 0, 0}, "7", {1, 1, 1, 1}, false);
    EXPECT_EQ(drawer->Running()[0].TextObject.Get(), text) << "the pooled text is reused";
    EXPECT_EQ(drawer->PooledCount(), 0u);
}

TEST_F(BattleTextDrawerTest, APausedBattleHoldsItsTexts) {
    Frames(1);
    drawer->ShowText({0, 0, 0}, "1", {1, 1, 1, 1}, false);
    Frames(10);
    engine::Time::SetTimeScale(0);
    // More than three seconds of frames pass, yet the text has used up only the 10 frames from
    // before the pause.
    Frames(200);
    EXPECT_EQ(drawer->RunningCount(), 1u);
    engine::Time::SetTimeScale(1);
    // Game time now totals 70 frames, so the text has run out.
    Frames(60);
    EXPECT_EQ(drawer->RunningCount(), 0u);
}

}  // namespace
