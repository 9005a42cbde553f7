/*
 * Runs text scripts of player input against small interfaces and checks what reaches them. A
 * script is parsed, attached to the engine and driven by stepping frames; it takes its commands in
 * order and holds one back while its target is absent, unseen or covered. Tests build or change
 * the interface during that wait, then read clicks, traces, the pending command or the failure
 * text. The tests that run a script install UiInput before they attach it, and loops that wait for
 * the end have a frame limit, so a stuck script fails a check instead of hanging.
 */
#include "engine/InputScript.h"

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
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
                          {"hold Button 3 4\n", "line 1: hold takes an object name and a whole number of frames"},
                          {"scroll\n", "line 1: scroll takes an object name"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // A carriage return before the line break is accepted and the empty line gives no command,
    // which leaves five. Text runs from after the field's name to the end of its line, spaces
    // included.
    auto ok = InputScript::Parse("wait A\r\n\ntap A\ntext Field hello world\nback\nframes 3\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->Commands().size(), 5u);
    EXPECT_EQ(ok->Commands()[2].text, "hello world");
}

namespace {
class InputScriptRun : public EngineTest {
protected:
    // An interface object of the given size centred at (x, y) of the screen, drawn with an image.
    static GameObjectPtr Drawn(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        auto o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        // Anchors both corners at the parent's lower left, so x and y count from there. They are
        // screen positions only when the parent starts at the screen's corner; for a nested object
        // they are offsets within its parent.
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = {w, h};
        r->SetAnchoredPosition({x, y});
        o->AddComponent<Image>();
        return o;
    }
    static GameObjectPtr MakeCanvas(const std::string& name, int sortOrder = 0) {
        // The caller must keep the result: objects drawn under it take a plain pointer to their
        // parent.
        auto c = GameObject::Create(name);
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>()->sortOrder = sortOrder;
        return c;
    }
};
}  // namespace

TEST_F(InputScriptRun, WaitsForObjectsThenTapsTypesAndGoesBack) {
    UiInput::Install();
    std::string error;
    auto script = InputScript::Parse("wait Popup\ntap Button_Ok\ntext InputField Ada\nframes 2\nback\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    // No Popup exists yet, so three frames pass on the first command without the script failing.
    Frames(3);
    EXPECT_FALSE(script->Done());
    EXPECT_NE(script->Pending().find("wait Popup"), std::string::npos);

    auto canvas = MakeCanvas("Canvas");
    auto popup = GameObject::Create("Popup", canvas.get());
    popup->AddComponent<RectTransform>()->Stretch();
    auto* button = Drawn("Button_Ok", popup.get(), 360, 400, 200, 80)->AddComponent<Button>();
    auto* field = Drawn("InputField", popup.get(), 360, 700, 400, 80)->AddComponent<InputField>();
    int clicks = 0;
    std::string ended;
    button->onClick.AddListener([&] { ++clicks; });
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    bool back = false;
    // Back is sampled after every step, since a press seen in one frame may be gone in the next.
    for (int i = 0; i < 12 && !script->Done(); ++i) {
        eng.Step();
        back = back || Input::BackPressed();
    }
    // One more step, so that a back press showing only after the script reports itself done is
    // still counted.
    eng.Step();
    back = back || Input::BackPressed();
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(clicks, 1);
    // The edit has ended with the typed text, although the script has no command of its own for
    // that.
    EXPECT_EQ(ended, "Ada");
    EXPECT_EQ(UiInput::FocusedField(), field) << "the field was tapped before the text went in";
    EXPECT_TRUE(back);
    EXPECT_TRUE(script->Failure().empty());
}

// A control the script names waits while it is not to be seen: faded out, off the screen, or
// scrolled out of its list.
TEST_F(InputScriptRun, ATapWaitsUntilItsControlIsShownOnTheScreen) {
    UiInput::Install();
    auto canvas = MakeCanvas("Canvas");
    auto popup = GameObject::Create("Popup", canvas.get());
    popup->AddComponent<RectTransform>()->Stretch();
    auto* group = popup->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // Centred at 900 and 200 wide, it spans 800 to 1000, beyond the right edge of the 720-wide
    // screen. Two reasons now hold the tap back, the group's alpha and the position, and the test
    // removes them one at a time.
    auto button = Drawn("Button_Ok", popup.get(), 900, 400, 200, 80);
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    std::string error;
    auto script = InputScript::Parse("tap Button_Ok\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    Frames(3);
    EXPECT_EQ(script->Pending(), "line 1 (tap Button_Ok)");
    // Half faded counts as shown: once the button is also on the screen, the tap goes through
    // without the alpha reaching 1.
    group->alpha = 0.5f;
    Frames(3);
    EXPECT_FALSE(script->Done()) << "still off the screen";
    button->GetComponent<RectTransform>()->SetAnchoredPosition({360, 400});
    Frames(3);
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(clicks, 1);
}

// The tap goes where the control is drawn: one under another window is what the player cannot
// press, and the run fails at once naming both.
TEST_F(InputScriptRun, ATapThatReachesSomethingElseFailsTheRunAtOnce) {
    UiInput::Install();
    auto canvas = MakeCanvas("MainCanvas");
    auto page = GameObject::Create("Page", canvas.get());
    page->AddComponent<RectTransform>()->Stretch();
    int clicks = 0;
    Drawn("Button_Deck", page.get(), 100, 200, 160, 80)->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The higher sort order puts this canvas in front. Its button spans 70 to 170 across and 160
    // to 260 up, so it covers (100, 200), the centre of Button_Deck, where the tap is aimed.
    auto overlay = MakeCanvas("Overlay", 5);
    Drawn("Button_Mail", overlay.get(), 120, 210, 100, 100)->AddComponent<Button>();
    std::string error;
    auto script = InputScript::Parse("tap Page/Button_Deck\ntap Button_Mail\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    // Uses up the whole grace without failing. Meanwhile the pending text already says what the
    // tap reached, with full paths even where the script gave a shorter name.
    Frames(InputScript::kCoverGraceFrames);
    EXPECT_TRUE(script->Failure().empty()) << "what covers the control may still leave";
    EXPECT_EQ(script->Pending(),
              "line 1 (tap Page/Button_Deck: tap MainCanvas/Page/Button_Deck at (100,200) reached Overlay/Button_Mail)");
    // Goes past the grace, after which the cover counts as lasting and the run is given up.
    Frames(2);
    EXPECT_EQ(script->Failure(), "input: tap MainCanvas/Page/Button_Deck at (100,200) reached Overlay/Button_Mail");
    EXPECT_TRUE(Application::QuitRequested());
    // The exit code lets whoever started the program tell a failed script from a normal end.
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_TRUE(script->Done()) << "nothing after it runs";
    EXPECT_EQ(clicks, 0);
}

// A loading screen still over the lobby for the frames after the scene came in: the tap goes
// once it has gone, as a player's would.
TEST_F(InputScriptRun, ATapWaitsForACoverThatLeavesWithinItsGrace) {
    UiInput::Install();
    auto canvas = MakeCanvas("MainCanvas");
    int clicks = 0;
    Drawn("Button_Store", canvas.get(), 100, 50, 136, 92)->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto loading = MakeCanvas("DefaultLoading", 999);
    // Fills the 720 by 1280 screen, so it covers the button wherever the tap is aimed.
    Drawn("Background", loading.get(), 360, 640, 720, 1280);
    std::string error;
    auto script = InputScript::Parse("tap Button_Store\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    // Must stay below kCoverGraceFrames, or the script would fail before the cover leaves.
    Frames(10);
    loading->SetActive(false);
    Frames(2);
    EXPECT_TRUE(script->Failure().empty());
    EXPECT_TRUE(script->Done());
    EXPECT_EQ(clicks, 1);
}

// A row below the fold of its list: the wheel over the list brings it up, then the tap reaches it.
TEST_F(InputScriptRun, ScrollTurnsTheWheelOverTheListUntilTheRowShows) {
    UiInput::Install();
    auto canvas = MakeCanvas("Canvas");
    auto view = Drawn("ScrollView", canvas.get(), 360, 640, 400, 300);  // y 490..790
    auto* scroll = view->AddComponent<ScrollRect>();
    auto content = GameObject::Create("Content", view.get());
    auto* c = content->AddComponent<RectTransform>();
    // Hangs the content from the top left of the view, so its upper edge starts at y 790 and the
    // rest reaches down out of sight.
    c->anchorMin = c->anchorMax = c->pivot = {0, 1};
    c->sizeDelta = {400, 1200};
    scroll->content = Ref<RectTransform>(c);
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        // Row centres are measured from the content's bottom, with row 0 at the top. Row_8 sits at
        // 1200 - 60 - 960 = 180 there, which is y -230 on the screen before any scrolling, far
        // below the view's lower edge at 490.
        auto row = Drawn("Row_" + std::to_string(i), content.get(), 200, 1200 - 60 - 120 * i, 400, 100);
        if (i == 8) row->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    }
    std::string error;
    auto script = InputScript::Parse("scroll Row_8\ntap Row_8\n", error);
    ASSERT_TRUE(script) << error;
    script->Attach(eng);
    for (int i = 0; i < 20 && !script->Done(); ++i) eng.Step();
    Frames(1);
    EXPECT_TRUE(script->Failure().empty()) << script->Failure();
    // One click shows that the row was really under the pointer when the tap came, not merely
    // somewhere in the list.
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0) << "the list moved";
    // The list need not reach either end: 900 of its 1200 lie outside the view, and a scroll of
    // 770 already shows Row_8 whole.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(InputScriptRun, TextIntoACoveredFieldFailsTheRunAndTypesNothing) {
    UiInput::Install();
    auto canvas = MakeCanvas("Canvas");
    auto* field = Drawn("InputField", canvas.get(), 360, 640, 400, 80)->AddComponent<InputField>();
    // A later sibling on the same canvas is drawn over the field. It has no handler of its own,
    // yet its image is enough to stop the pointer.
    Drawn("Toast", canvas.get(), 360, 640, 720, 200);
    std::string error;
    auto script = InputScript::Parse("text InputField Ada\n", error);
    ASSERT_TRUE(script);
    script->Attach(eng);
    // The grace applies to text as it does to taps, as the field must be tapped before it can take
    // any.
    Frames(InputScript::kCoverGraceFrames + 2);
    EXPECT_EQ(script->Failure(), "input: text Canvas/InputField at (360,640) reached Canvas/Toast");
    EXPECT_EQ(field->GetText(), "");
}

namespace {
struct Dragged : Component, PointerHandler {
    std::vector<std::string> trace;
    // Cuts the position to whole pixels, so the trace can be compared as plain text.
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
    // The view is 16 units high on a 1280-pixel screen, which gives the 80 pixels a unit.
    cam->AddComponent<Camera>()->orthographicSize = 8;  // 80 pixels a unit, the origin at (360, 640)
    auto unit = GameObject::Create("Unit");
    // World objects are hit through a collider rather than an image. The unit stays at the origin,
    // where the drag starts.
    unit->AddComponent<Collider2D>();
    auto* dragged = unit->AddComponent<Dragged>();
    Frames(2);
    // Only the press so far: the move and the lift each take a frame of their own, so a handler
    // sees them apart.
    EXPECT_EQ(dragged->trace, (std::vector<std::string>{"down 360,640"}));
    Frames(1);
    // 2.5 units right is 360 + 200 = 560, and 1 unit down is 640 - 80 = 560.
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
        // The count is written at the lift and never reset, so it is the length of this press only
        // while there has been just one.
        trace.push_back("up after " + std::to_string(downFrames));
    }
    // Counts Update calls made while the pointer is down, so the result depends on where in the
    // frame the events arrive.
    void Update() override { downFrames += down ? 1 : 0; }
};
}  // namespace

TEST_F(InputScriptRun, HoldPressesTheNamedHandlerForItsFramesThenLifts) {
    UiInput::Install();
    std::string error;
    // The tap after the hold shows that the pointer is free again once it has been lifted.
    auto script = InputScript::Parse("hold Popup/Button_Upgrade 5\ntap Other\n", error);
    ASSERT_TRUE(script) << error;
    script->Attach(eng);
    Frames(2);  // not shown yet: the hold waits
    EXPECT_FALSE(script->Done());

    auto canvas = MakeCanvas("Canvas");
    auto popup = GameObject::Create("Popup", canvas.get());
    popup->AddComponent<RectTransform>()->Stretch();
    auto button = Drawn("Button_Upgrade", popup.get(), 400, 300, 260, 90);
    // Centred on the button, at half of 260 by 90, so a press on the button's middle lands on this
    // child. The handler sits here and not on the named object: reaching something inside the
    // target counts as reaching it.
    auto face = Drawn("Face", button.get(), 130, 45, 200, 60);
    auto* held = face->AddComponent<Held>();
    auto* other = Drawn("Other", canvas.get(), 100, 1000, 100, 100)->AddComponent<Button>();
    int clicks = 0;
    other->onClick.AddListener([&] { ++clicks; });
    for (int i = 0; i < 20 && !script->Done(); ++i) eng.Step();
    Frames(1);
    // A hold of 5 spans six Updates between press and lift, one more than the number in the
    // script.
    EXPECT_EQ(held->trace, (std::vector<std::string>{"down", "up after 6"}));
    EXPECT_EQ(clicks, 1);
}
