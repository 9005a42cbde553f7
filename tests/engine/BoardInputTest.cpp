// Taps on the world: the ray cast from a camera through a screen point, and the scripted
// `tapworld` that taps where the main camera shows a world point.
#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Collider2D.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/RectTransform.h"

using namespace engine;

namespace {
// The helpers build bare world objects without any canvas. With an orthographic size of 5 the
// camera shows 10 units over the 1280 pixels of height, so one unit is 128 pixels and the expected
// positions below are the screen centre (360, 640) plus multiples of 128.
class BoardInputTest : public EngineTest {
protected:
    GameObjectPtr MakeCamera(Vector3 at = {}) {
        auto cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = at;
        cam->AddComponent<Camera>()->orthographicSize = 5;
        return cam;
    }
    // The raw pointer stays usable after the local handle goes, because the object lives on in the
    // world. The box keeps the collider's default size, one unit wide.
    Collider2D* MakeBox(const std::string& name, Vector3 at) {
        auto o = GameObject::Create(name);
        o->transform().localPosition = at;
        return o->AddComponent<Collider2D>();
    }
};
}  // namespace

// The colliders are taken out of play one at a time, so each cast shows the next in rank. The box
// at z = -5 is nearest the camera but lies off the ray, so depth counts only among boxes the ray
// meets.
TEST_F(BoardInputTest, ARayHitsTheColliderNearestTheCameraThenTheLatestCreated) {
    auto cam = MakeCamera({3, 4, -10});
    Camera* camera = cam->GetComponent<Camera>();
    Vector2 centre{360, 640};  // the screen centre shows the camera's x, y
    EXPECT_EQ(Collider2D::Raycast(*camera, centre), nullptr);

    auto* far = MakeBox("far", {3, 4, 2});
    auto* older = MakeBox("older", {3, 4, 0});
    // Its box spans x from 2.7 to 3.7, so the centre ray at x = 3 meets it as well as the older
    // box at the same depth, and creation order has to decide.
    auto* newer = MakeBox("newer", {3.2f, 4, 0});
    MakeBox("elsewhere", {9, 9, -5});
    EXPECT_EQ(Collider2D::Raycast(*camera, centre), newer);
    newer->SetEnabled(false);
    EXPECT_EQ(Collider2D::Raycast(*camera, centre), older);
    // Deactivating the whole object must hide its collider just as disabling the component did.
    older->gameObject().SetActive(false);
    EXPECT_EQ(Collider2D::Raycast(*camera, centre), far);
    // Half a unit off the centre's right misses the box centred at x = 3 (half width 0.5 is inside).
    EXPECT_EQ(Collider2D::Raycast(*camera, {360 + 64, 640}), far);
    // 64 pixels is exactly half a unit, x = 3.5, and the edge counts as inside; one pixel more is
    // past it. The wider-reaching newer box must stay disabled here, or it would be hit.
    EXPECT_EQ(Collider2D::Raycast(*camera, {360 + 65, 640}), nullptr);
}

TEST(InputScriptParse, TapWorldTakesTwoNumbers) {
    // Too few numbers, a word, too many numbers and nan all give the same message, which also
    // names the script line.
    for (const char* bad : {"tapworld 1\n", "tapworld a 2\n", "tapworld 1 2 3\n", "tapworld nan 1\n"}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(bad, error)) << bad;
        EXPECT_EQ(error, "line 1: tapworld takes two numbers: X Y") << bad;
    }
    std::string error;
    auto script = InputScript::Parse("tapworld -1.5 2\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->Commands()[0].kind, InputScript::Command::Kind::TapWorld);
    EXPECT_FLOAT_EQ(script->Commands()[0].from[0], -1.5f);
}

// Without a main camera the command stays pending instead of failing, so the script is still not
// done after two frames.
TEST_F(BoardInputTest, ATapWorldWaitsForTheCameraThenTapsWhereItShowsThePoint) {
    std::string error;
    auto script = InputScript::Parse("tapworld 2 -1\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    Frames(2);
    EXPECT_FALSE(script->Done());
    auto cam = MakeCamera({1, 0, -10});
    std::vector<InputEvent> taps;
    // The listener records events of every kind, so the size check below also proves that nothing
    // but the tap was sent.
    int listener = Input::AddListener([&](const InputEvent& e) { taps.push_back(e); });
    Frames(3);
    Input::RemoveListener(listener);
    EXPECT_TRUE(script->Done());
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].kind, InputKind::Tap);
    // The point (2, -1) is one unit right of and one below the camera at (1, 0). Screen y grows
    // upward, giving (488, 512).
    EXPECT_EQ(taps[0].position, (Vector2{360 + 128, 640 - 128}));
}

TEST_F(BoardInputTest, ATapByNameReachesAWorldColliderThroughTheCameraRay) {
    auto cam = MakeCamera({0, 0, -10});
    Collider2D* tile = MakeBox("SelectTiles3", {2, 1, 0});
    // The tap must aim at the middle of the box, not at the object's position: 2 + 0.5 = 2.5 units
    // right, 1 up, so (680, 768).
    tile->offset = {0.5f, 0};
    std::string error;
    auto script = InputScript::Parse("tap SelectTiles3\n", error);
    ASSERT_TRUE(script) << error;
    script->Attach(eng);
    std::vector<InputEvent> taps;
    int listener = Input::AddListener([&](const InputEvent& e) {
        if (e.kind == InputKind::Tap) taps.push_back(e);
    });
    Frames(3);
    Input::RemoveListener(listener);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(Collider2D::Raycast(*cam->GetComponent<Camera>(), taps[0].position), tile);
    EXPECT_EQ(taps[0].position, (Vector2{360 + 2.5f * 128, 640 + 128}));
    EXPECT_TRUE(script->Failure().empty());
}

// A tile under the interface (a bar of the screen over the board) takes no finger: the run fails.
TEST_F(BoardInputTest, ATapByNameOnATileUnderTheInterfaceFailsTheRun) {
    auto cam = MakeCamera({0, 0, -10});
    MakeBox("SelectTiles3", {2, 1, 0});
    auto canvas = GameObject::Create("BattleCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto bar = GameObject::Create("Bar", canvas.get());
    bar->AddComponent<RectTransform>()->Stretch();
    bar->AddComponent<Image>();
    std::string error;
    auto script = InputScript::Parse("tap SelectTiles3\n", error);
    ASSERT_TRUE(script) << error;
    script->Attach(eng);
    // The wait outlasts the grace frames, after which a target that is still covered must end the
    // run.
    Frames(InputScript::kCoverGraceFrames + 2);
    EXPECT_EQ(script->Failure(), "input: tap SelectTiles3 at (616,768) reached BattleCanvas/Bar");
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), InputScript::kFailedExitCode);
}
