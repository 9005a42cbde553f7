#include "engine/RectTransformUtility.h"

#include "EngineFixture.h"
#include "engine/Canvas.h"

using namespace engine;

using RectTransformUtilityTest = EngineTest;

// Overlays over units are placed through this: on a screen canvas the plane is the screen in the
// canvas's units, on a world canvas it is what the camera shows; no canvas or no camera, no point.
TEST_F(RectTransformUtilityTest, FindsThePlanesPointOrAnswersZero) {
    auto screen = GameObject::Create("Hud");
    auto* canvas = screen->AddComponent<Canvas>();
    canvas->scaleFactor = 2;
    auto panel = GameObject::Create("Panel", screen.get());
    panel->transform().localPosition = {0, 0, 3};
    auto* rect = panel->AddComponent<RectTransform>();
    Vector3 at{9, 9, 9};
    EXPECT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {100, 50}, nullptr, at));
    EXPECT_EQ(at, (Vector3{50, 25, 3}));

    auto cam = GameObject::Create("Main Camera");
    cam->transform().localPosition = {1, 1, -10};
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    auto board = GameObject::Create("Board");
    board->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::World;
    auto* worldRect = GameObject::Create("Bar", board.get())->AddComponent<RectTransform>();
    EXPECT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*worldRect, {360 + 128, 640}, camera, at));
    EXPECT_EQ(at, (Vector3{2, 1, 0}));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*worldRect, {1, 1}, nullptr, at));
    EXPECT_EQ(at, Vector3{});

    auto loose = GameObject::Create("Loose");
    auto* looseRect = loose->AddComponent<RectTransform>();
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*looseRect, {1, 1}, camera, at));
    EXPECT_EQ(at, Vector3{});
}
