#include "engine/InputScript.h"

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/PointerHandler.h"
#include "engine/UiInput.h"

using namespace engine;

TEST(InputScriptParse, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"wait\n", "line 1: wait takes an object name"},
                          {"# note\nframes x\n", "line 2: frames takes a whole number"},
                          {"jump A\n", "line 1: unknown command 'jump'"},
                          {"dragworld 1 2 3\n", "line 1: dragworld takes four numbers: X1 Y1 X2 Y2"},
                          {"dragworld 1 2 3 x\n", "line 1: dragworld takes four numbers: X1 Y1 X2 Y2"},
                          {"hold Button\n", "line 1: hold takes an object name and a whole number of frames"},
                          {"hold Button -2\n", "line 1: hold takes an object name and a whole number of frames"},
                          {"hold Button 3 4\n", "line 1: hold takes an object name and a whole number of frames"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    auto ok = InputScript::Parse("wait A\r\n\ntap A\ntext Field hello world\nback\nframes 3\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->Commands().size(), 5u);
    EXPECT_EQ(ok->Commands()[2].text, "hello world");
}

class InputScriptRun : public EngineTest {};

TEST_F(InputScriptRun, WaitsForObjectsThenTapsTypesAndGoesBack) {
    UiInput::Install();
    std::string error;
    auto script = InputScript::Parse("wait Popup\ntap Button_Ok\ntext InputField Ada\nframes 2\nback\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    Frames(3);
    EXPECT_FALSE(script->Done());
    EXPECT_NE(script->Pending().find("wait Popup"), std::string::npos);

    auto popup = GameObject::Create("Popup");
    auto* button = GameObject::Create("Button_Ok", popup.get())->AddComponent<Button>();
    auto* field = GameObject::Create("InputField", popup.get())->AddComponent<InputField>();
    int clicks = 0;
    std::string ended;
    button->onClick.AddListener([&] { ++clicks; });
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    bool back = false;
    for (int i = 0; i < 10 && !script->Done(); ++i) {
        eng.Step();
        back = back || Input::BackPressed();
    }
    eng.Step();
    back = back || Input::BackPressed();
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ended, "Ada");
    EXPECT_TRUE(back);
}

namespace {
struct Dragged : Component, PointerHandler {
    std::vector<std::string> trace;
    static std::string At(Vector2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    void OnPointerDown(const PointerEvent& e) override { trace.push_back("down " + At(e.position)); }
    void OnDrag(const PointerEvent& e) override { trace.push_back("drag " + At(e.position)); }
    void OnPointerUp(const PointerEvent& e) override { trace.push_back("up " + At(e.position)); }
};
}  // namespace

TEST_F(InputScriptRun, DragworldPressesMovesAndLiftsOneStepAFrameThroughTheMainCamera) {
    UiInput::Install();
    std::string error;
    auto script = InputScript::Parse("dragworld 0 0 2.5 -1\n", error);
    ASSERT_TRUE(script) << error;
    script->Attach(eng);
    Frames(2);  // no camera yet: the drag waits for one
    EXPECT_FALSE(script->Done());

    auto cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8;  // 80 pixels a unit, the origin at (360, 640)
    auto unit = GameObject::Create("Unit");
    unit->AddComponent<Collider2D>();
    auto* dragged = unit->AddComponent<Dragged>();
    Frames(2);
    EXPECT_EQ(dragged->trace, (std::vector<std::string>{"down 360,640"}));
    Frames(1);
    EXPECT_EQ(dragged->trace.back(), "drag 560,560");
    Frames(1);
    EXPECT_EQ(dragged->trace, (std::vector<std::string>{"down 360,640", "drag 560,560", "up 560,560"}));
    EXPECT_TRUE(script->Done());
}

namespace {
// Counts the frames its pointer is down.
struct Held : Component, PointerHandler {
    std::vector<std::string> trace;
    int downFrames = 0;
    bool down = false;
    void OnPointerDown(const PointerEvent&) override {
        down = true;
        trace.push_back("down");
    }
    void OnPointerUp(const PointerEvent&) override {
        down = false;
        trace.push_back("up after " + std::to_string(downFrames));
    }
    void Update() override { downFrames += down ? 1 : 0; }
};
}  // namespace

TEST_F(InputScriptRun, HoldPressesTheNamedHandlerForItsFramesThenLifts) {
    UiInput::Install();
    std::string error;
    auto script = InputScript::Parse("hold Popup/Button_Upgrade 5\ntap Other\n", error);
    ASSERT_TRUE(script) << error;
    script->Attach(eng);
    Frames(2);  // not shown yet: the hold waits
    EXPECT_FALSE(script->Done());

    auto popup = GameObject::Create("Popup");
    auto button = GameObject::Create("Button_Upgrade", popup.get());
    auto* held = GameObject::Create("Face", button.get())->AddComponent<Held>();
    auto* other = GameObject::Create("Other")->AddComponent<Button>();
    int clicks = 0;
    other->onClick.AddListener([&] { ++clicks; });
    for (int i = 0; i < 20 && !script->Done(); ++i) eng.Step();
    Frames(1);
    EXPECT_EQ(held->trace, (std::vector<std::string>{"down", "up after 6"}));
    EXPECT_EQ(clicks, 1);
}
