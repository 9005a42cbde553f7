/*
 * Checks three widgets that adapt to the device's screen: one widens a camera's view, one scales a
 * sub-canvas to cover the screen, and one moves a panel's top by the safe area. Each test first
 * sets the static Screen values and then builds its objects. The objects are configured while
 * inactive and then activated, because the widgets read both their settings and the screen once
 * they start. The expected numbers come from comparing the screen with a reference of 1080 x 1920.
 */
#include <string>

#include "../engine/EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "widgets/CamRatioFitter.h"
#include "widgets/SafeAreaWithNotch.h"
#include "widgets/SubCanvasExpendScaler.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

namespace {
// Each test sets the device's screen; the reference screen comes back afterwards.
class ScreenFittingTest : public EngineTest {
protected:
    // Screen's values are static and outlive the test, so the destructor puts them back even when
    // a test ends early.
    ~ScreenFittingTest() override {
        Screen::width = static_cast<int>(Screen::kReferenceWidth);
        Screen::height = static_cast<int>(Screen::kReferenceHeight);
        Screen::safeArea = Screen::ReferenceRect();
    }
    // The reserved strip is cut off at y = 0: SetScreen(720, 1280, 60) gives a safe area that
    // starts at y = 60 and is 1220 high.
    void SetScreen(int w, int h, float safeBottom = 0) {
        Screen::width = w;
        Screen::height = h;
        Screen::safeArea = {0, safeBottom, static_cast<float>(w), h - safeBottom};
    }
};
}  // namespace

TEST_F(ScreenFittingTest, CameraWidensOnlyOnScreensTallerThanNineBySixteen) {
    struct Case {
        std::string name;
        int w, h;
        float ortho, fov;
    };
    // On a taller screen the orthographic size grows by the ratio of the aspects: 10 * 2340 / 1920
    // = 12.1875. The angle grows through its tangent: 2 * atan(tan(10°) * 1.21875) is about
    // 24.257°, which keeps the horizontal view unchanged. Screens of 9:16 or wider keep 10 and 20.
    const Case cases[] = {
        {"taller 1080x2340", 1080, 2340, 12.1875f, 24.25664f},
        {"taller 1080x2400", 1080, 2400, 12.5f, 24.85951f},
        {"exactly 9:16 1080x1920", 1080, 1920, 10, 20},
        {"exactly 9:16 720x1280", 720, 1280, 10, 20},
        {"wider 1536x2048", 1536, 2048, 10, 20},
        {"landscape 1920x1080", 1920, 1080, 10, 20},
    };
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        for (bool orthographic : {true, false}) {
            auto object = GameObject::Create("Main Camera");
            // The camera's projection has to be chosen before the fitter starts, so the object
            // stays inactive until both components are in place.
            object->SetActive(false);
            auto* camera = object->AddComponent<engine::Camera>();
            camera->orthographic = orthographic;
            object->AddComponent<CamRatioFitter>();
            object->SetActive(true);
            if (orthographic)
                EXPECT_FLOAT_EQ(camera->orthographicSize, c.ortho) << c.name;
            else
                EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-3) << c.name;
            engine::Destroy(object.get());
        }
    }
}

// With width and height both 0 the aspect would be 0 / 0, so the calculations have to fall back to
// 10 and 20. They are called directly on a fitter without a game object, as they need only the
// screen.
TEST_F(ScreenFittingTest, CameraKeepsItsDefaultsOnAScreenWithoutSize) {
    SetScreen(0, 0);
    CamRatioFitter fitter;
    EXPECT_EQ(fitter.CollectRatioOrthographic(), 10);
    EXPECT_EQ(fitter.CollectRatioPerspective(), 20);
}

namespace {
class SubCanvasTest : public ScreenFittingTest {
protected:
    RectTransform* Build(ScaleType mode, float canvasScale) {
        root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->scaleFactor = canvasScale;
        root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
        auto sub = GameObject::Create("SubCanvas", root.get());
        sub->SetActive(false);
        auto* rect = sub->AddComponent<RectTransform>();
        // The stretched anchors and the offset of (15, 25) are deliberately different from the
        // centred result, so the tests can tell whether the scaler has touched the rectangle.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->SetAnchoredPosition({15, 25});
        sub->AddComponent<SubCanvasExpendScaler>()->mMode = mode;
        sub->SetActive(true);
        return rect;
    }
    engine::GameObjectPtr root;
};
}  // namespace

TEST_F(SubCanvasTest, CoversTheScreenKeepingTheReferenceAlongOneAxis) {
    struct Case {
        std::string name;
        ScaleType mode;
        int w, h;
        float canvasScale;
        float scale;
        Vector2 size;
    };
    // The mode picks the scale: width ratio, height ratio or, for both, the larger one. At 1080 x
    // 2340 the ratios are 1 and 1.21875, so the scale is 1.21875 and the size 1080 / 1.21875 =
    // 886.15 by 1920. At 1536 x 2048 the width ratio 1.4222 wins, giving 1080 by 1440. Scale times
    // size always gives back the screen.
    const Case cases[] = {
        {"both, taller screen: by height", ScaleType::BasedOnBoth, 1080, 2340, 1, 1.21875f, {886.1538f, 1920}},
        {"both, wider screen: by width", ScaleType::BasedOnBoth, 1536, 2048, 1, 1.4222222f, {1080, 1440}},
        {"height on a wider screen", ScaleType::BasedOnHeight, 1536, 2048, 1, 1.0666667f, {1440, 1920}},
        {"width on a taller screen", ScaleType::BasedOnWidth, 1080, 2340, 1, 1, {1080, 2340}},
        {"canvas scale divides the local scale", ScaleType::BasedOnBoth, 1080, 2340, 2, 0.609375f, {886.1538f, 1920}},
    };
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        auto* rect = Build(c.mode, c.canvasScale);
        EXPECT_NEAR(rect->transform().localScale.x, c.scale, 1e-5) << c.name;
        EXPECT_EQ(rect->transform().localScale.x, rect->transform().localScale.z) << c.name;
        EXPECT_NEAR(rect->sizeDelta.x, c.size.x, 1e-3) << c.name;
        EXPECT_NEAR(rect->sizeDelta.y, c.size.y, 1e-3) << c.name;
        EXPECT_EQ(rect->anchorMin, (Vector2{0.5f, 0.5f})) << c.name;
        EXPECT_EQ(rect->pivot, (Vector2{0.5f, 0.5f})) << c.name;
        // The offset from Build has to be gone, or the scaled rectangle would cover the screen off
        // centre.
        EXPECT_EQ(rect->transform().localPosition, (Vector3{0, 0, 0})) << c.name;
        engine::Destroy(root.get());
    }
}

// The size {1, 1} serves as a marker: it survives two frames on an unchanged screen and is
// replaced within one frame of a new screen size.
TEST_F(SubCanvasTest, ReadjustsOnlyWhenSomethingChanged) {
    SetScreen(1080, 2340);
    auto* rect = Build(ScaleType::BasedOnBoth, 1);
    rect->sizeDelta = {1, 1};  // someone else's change stays while nothing changes
    Frames(2);
    EXPECT_EQ(rect->sizeDelta, (Vector2{1, 1}));
    SetScreen(1536, 2048);
    Frames(1);
    EXPECT_EQ(rect->sizeDelta, (Vector2{1080, 1440}));
}

// The local scale is divided by the canvas scale, so a scale of 0 cannot be used. The whole
// adjustment is left out, and both the scale and the offset from Build remain.
TEST_F(SubCanvasTest, UnusableCanvasScaleLeavesTheRectangleAlone) {
    SetScreen(1080, 2340);
    auto* rect = Build(ScaleType::BasedOnBoth, 0);
    EXPECT_EQ(rect->transform().localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(rect->transform().localPosition, (Vector3{15, 25, 0}));
}

namespace {
class SafeAreaTest : public ScreenFittingTest {
protected:
    RectTransform* Panel(bool stretched, float canvasScale) {
        root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<engine::Canvas>()->scaleFactor = canvasScale;
        auto panel = GameObject::Create("Panel", root.get());
        panel->SetActive(false);
        auto* rect = panel->AddComponent<RectTransform>();
        if (stretched) {
            rect->Stretch();
        } else {
            // Both anchors lie at the parent's top centre, so y = -80 hangs the panel 80 below the
            // top edge.
            rect->anchorMin = rect->anchorMax = {0.5f, 1};
            rect->sizeDelta = {600, 100};
            rect->SetAnchoredPosition({10, -80});
        }
        panel->AddComponent<SafeAreaWithNotch>();
        panel->SetActive(true);
        return rect;
    }
    engine::GameObjectPtr root;
};
}  // namespace

// The inset is in pixels and the panel in canvas units: 60 / 2 = 30, so y goes from -80 to -110.
// Without the division it would end at -140.
TEST_F(SafeAreaTest, PanelMovesDownByTheSafeAreaInCanvasUnits) {
    SetScreen(720, 1280, 60);
    auto* rect = Panel(false, 2);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{10, -110}));
}

// Only the top edge moves: the height shrinks by 30 to 1250 while the bottom stays at 0. Shifting
// the whole panel would push its bottom out of the canvas.
TEST_F(SafeAreaTest, StretchedPanelLowersItsTopAndKeepsItsBottom) {
    SetScreen(720, 1280, 60);
    auto* rect = Panel(true, 2);
    EXPECT_EQ(rect->GetRect(), (Rect{0, 0, 720, 1250}));
}

TEST_F(SafeAreaTest, NoSafeAreaChangesNothingVisible) {
    SetScreen(720, 1280, 0);
    EXPECT_EQ(Panel(true, 1)->GetRect(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(Panel(false, 1)->AnchoredPosition(), (Vector2{10, -80}));
}
