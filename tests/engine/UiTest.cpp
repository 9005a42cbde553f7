#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider2D.h"
#include "engine/CanvasGroup.h"
#include "engine/DragHandler.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/ObjectPath.h"
#include "engine/PointerGesture.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/ScreenTouch.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "engine/UiInput.h"

using namespace engine;

namespace {
// A full-screen canvas and helpers to put rectangles with buttons on it.
class UiTest : public EngineTest {
protected:
    UiTest() { UiInput::Install(); }

    GameObjectPtr MakeCanvas(const std::string& name, int sortOrder) {
        auto c = GameObject::Create(name);
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>()->sortOrder = sortOrder;
        return c;
    }
    // A rectangle of the given size, centred at (x, y) from the parent's lower-left corner.
    RectTransform* Place(GameObject& o, float x, float y, float w, float h) {
        auto* r = o.AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = {w, h};
        r->SetAnchoredPosition({x, y});
        return r;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, float x, float y, float w = 100, float h = 100) {
        auto o = GameObject::Create(name, parent);
        Place(*o, x, y, w, h);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    void TapAt(float x, float y) {
        Input::Post({InputKind::Tap, {x, y}, {}, 0, {}});
        Frames(1);
    }
    // A scripted finger's tap on a named control: at its drawn centre, when it is shown there and
    // nothing else takes the touch.
    void TapNamed(const std::string& name) {
        auto touch = TouchNamed(name);
        if (touch && touch->Reached()) Input::Post({InputKind::Tap, touch->point, {}, 0, {}});
        Frames(1);
    }
    std::vector<std::string> clicks;
};
}  // namespace

TEST_F(UiTest, RectangleFollowsAnchorsPivotAndParentChain) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto panel = GameObject::Create("Panel", canvas.get());
    auto* p = panel->AddComponent<RectTransform>();
    p->Stretch();
    p->SetOffsetMin({10, 20});  // margins: left 10, bottom 20
    p->SetOffsetMax({-30, -40});
    EXPECT_EQ(p->GetRect(), (Rect{10, 20, 680, 1220}));
    auto item = GameObject::Create("Item", panel.get());
    auto* r = item->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = {1, 1};  // top-right corner of the panel
    r->pivot = {1, 1};
    r->sizeDelta = {50, 60};
    r->SetAnchoredPosition({-5, -5});
    EXPECT_EQ(r->GetRect(), (Rect{635, 1175, 50, 60}));
    panel->transform().localScale = {2, 2, 1};  // scaled about the panel's pivot (its centre)
    EXPECT_EQ(p->GetRect(), (Rect{-330, -590, 1360, 2440}));
}

TEST_F(UiTest, TapReachesTheTopmostButtonByCanvasOrderThenSiblingOrder) {
    auto low = MakeCanvas("Low", 5);
    auto high = MakeCanvas("High", 1);
    MakeButton(low.get(), "Back", 100, 100);
    MakeButton(low.get(), "Front", 100, 100);
    MakeButton(high.get(), "Under", 100, 100);
    TapAt(100, 100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    clicks.clear();
    high->GetComponent<Canvas>()->sortOrder = 9;
    TapAt(100, 100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
    clicks.clear();
    TapAt(400, 400);  // nothing there
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, TapReachesAButtonThroughAChildGraphicAndStopsAtTheTopGraphic) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto* button = MakeButton(canvas.get(), "Button", 100, 100);
    auto label = GameObject::Create("Label", &button->gameObject());
    Place(*label, 50, 50, 40, 40);
    label->AddComponent<Image>();
    TapAt(100, 100);  // on the label: reaches the button above it
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
    clicks.clear();
    // A plain image above the button swallows the tap, unless it lets touches through.
    auto cover = GameObject::Create("Cover", canvas.get());
    Place(*cover, 100, 100, 300, 300);
    auto* image = cover->AddComponent<Image>();
    TapAt(100, 100);
    EXPECT_TRUE(clicks.empty());
    image->raycastTarget = false;
    TapAt(100, 100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
}

TEST_F(UiTest, CanvasGroupsInactiveObjectsAndHiddenCanvasesKeepTapsOff) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto* under = MakeButton(canvas.get(), "Under", 100, 100);
    auto popup = GameObject::Create("Popup", canvas.get());
    popup->AddComponent<RectTransform>()->Stretch();
    auto* group = popup->AddComponent<CanvasGroup>();
    auto* over = MakeButton(popup.get(), "Over", 100, 100);

    group->interactable = false;  // the popup's button is reached but refuses
    TapAt(100, 100);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(over->IsInteractable());

    group->blocksRaycasts = false;  // touches pass through to what lies beneath
    TapAt(100, 100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
    clicks.clear();

    group->interactable = group->blocksRaycasts = true;
    popup->SetActive(false);
    TapAt(100, 100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
    clicks.clear();

    canvas->GetComponent<Canvas>()->SetEnabled(false);
    TapAt(100, 100);
    EXPECT_TRUE(clicks.empty());
    (void)under;
}

TEST_F(UiTest, ScriptedTapByNameReachesTheFirstButtonOnOrUnderTheObject) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto hidden = GameObject::Create("Button_Start", canvas.get());
    hidden->SetActive(false);
    auto holder = GameObject::Create("Button_Start", canvas.get());
    MakeButton(holder.get(), "Inner", 500, 500);
    MakeButton(canvas.get(), "Other", 200, 200);
    TapNamed("Button_Start");  // the inactive one of that name is skipped
    EXPECT_EQ(clicks, (std::vector<std::string>{"Inner"}));
    clicks.clear();
    holder->GetComponentInChildren<Button>()->interactable = false;
    TapNamed("Button_Start");
    TapNamed("Nobody");
    EXPECT_TRUE(clicks.empty());
}

// What a finger can see is what a scripted touch waits for: a control faded out, off the screen
// or scrolled out of its list is not shown; one drawn under another is shown but not reached.
TEST_F(UiTest, ANamedTouchAimsAtTheDrawnCentreOfAShownControlAndSaysWhatTookIt) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto popup = GameObject::Create("Popup", canvas.get());
    popup->AddComponent<RectTransform>()->Stretch();
    auto* group = popup->AddComponent<CanvasGroup>();
    MakeButton(popup.get(), "Button_Ok", 200, 300, 100, 60);
    group->alpha = 0;
    EXPECT_FALSE(TouchNamed("Button_Ok")) << "wholly faded out";
    group->alpha = 0.1f;
    auto touch = TouchNamed("Popup/Button_Ok");
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->point, (Vector2{200, 300}));
    EXPECT_TRUE(touch->Reached());

    auto far = GameObject::Create("Far", canvas.get());
    MakeButton(far.get(), "Button_Far", 800, 300);
    EXPECT_FALSE(TouchNamed("Button_Far")) << "off the screen";

    auto cover = GameObject::Create("Cover", canvas.get());
    Place(*cover, 200, 300, 50, 50);
    cover->AddComponent<Image>();
    touch = TouchNamed("Button_Ok");
    ASSERT_TRUE(touch);
    EXPECT_FALSE(touch->Reached());
    EXPECT_EQ(touch->Describe("tap"), "tap Canvas/Popup/Button_Ok at (200,300) reached Canvas/Cover");
    cover->SetActive(false);

    // A holder is aimed at through the first button under it; a label on the button is the button's.
    auto holder = GameObject::Create("Obj_Holder", canvas.get());
    Place(*holder, 360, 640, 720, 1280);
    Button* inner = MakeButton(holder.get(), "Inner", 500, 900, 80, 40);
    auto label = GameObject::Create("Label", &inner->gameObject());
    Place(*label, 40, 20, 80, 40);
    label->AddComponent<Image>();
    touch = TouchNamed("Obj_Holder");
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->control, &inner->gameObject());
    EXPECT_EQ(touch->point, (Vector2{500, 900}));
    EXPECT_EQ(touch->reached, label.get());
    EXPECT_TRUE(touch->Reached());
}

// Drawing shows a scroll view's content only inside its viewport; touches meet it only there too.
TEST_F(UiTest, ARowScrolledOutOfItsListTakesNoTouchAndIsNotShown) {
    auto canvas = MakeCanvas("Canvas", 0);
    MakeButton(canvas.get(), "Behind", 360, 640, 720, 1280);
    auto view = GameObject::Create("View", canvas.get());
    Place(*view, 360, 640, 200, 200);  // from y 540 to 740
    auto* scroll = view->AddComponent<ScrollRect>();
    auto viewport = GameObject::Create("Viewport", view.get());
    viewport->AddComponent<RectTransform>()->Stretch();
    scroll->viewport = Ref<RectTransform>(viewport->GetComponent<RectTransform>());
    auto content = GameObject::Create("Content", viewport.get());
    auto* c = content->AddComponent<RectTransform>();
    c->anchorMin = c->anchorMax = c->pivot = {0, 1};
    c->sizeDelta = {200, 600};
    scroll->content = Ref<RectTransform>(c);
    MakeButton(content.get(), "Row_0", 100, 550, 200, 100);  // shown: y 640..740
    MakeButton(content.get(), "Row_3", 100, 50, 200, 100);  // below the viewport: y 140..240

    TapAt(100 + 260, 190);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind"})) << "the hidden row lets the touch through";
    clicks.clear();
    EXPECT_FALSE(TouchNamed("Row_3"));
    TapNamed("Row_0");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row_0"}));
    clicks.clear();

    scroll->SetVerticalNormalizedPosition(0);  // the list's bottom shows: Row_3 at y 540..640
    ASSERT_TRUE(TouchNamed("Row_3"));
    EXPECT_FALSE(TouchNamed("Row_0"));
    TapNamed("Row_3");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row_3"}));
}

TEST_F(UiTest, ToggleGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<Toggle*> toggles;
    for (std::string name : {"A", "B", "C"}) {
        auto o = GameObject::Create(name, canvas.get());
        auto* t = o->AddComponent<Toggle>();
        t->onValueChanged.AddListener([&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        t->SetGroup(group);
        toggles.push_back(t);
    }
    Frames(1);  // the group's start switches the first on
    EXPECT_TRUE(toggles[0]->IsOn());
    changes.clear();

    toggles[1]->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
    changes.clear();
    toggles[1]->SetIsOn(false);  // the only one on stays on
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(changes.empty());

    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_TRUE(changes.empty());

    group->allowSwitchOff = true;
    toggles[2]->Click();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"C-"}));
}

TEST_F(UiTest, ValuesAreKeptInRange) {
    auto o = GameObject::Create("o");
    auto* image = o->AddComponent<Image>();
    struct Case {
        float in, out;
    };
    for (Case c : {Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{1.2f, 1}, Case{std::nanf(""), 0}}) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->FillAmount(), c.out) << c.in;
    }
    auto* slider = o->AddComponent<Slider>();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(3.6f);
    slider->SetValue(42);
    slider->SetValue(10);  // unchanged: no event
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));

    auto* field = o->AddComponent<InputField>();
    field->characterLimit = 3;
    field->SetText("h\xC3\xA9llo");  // "héllo": the limit counts characters, not bytes
    EXPECT_EQ(field->GetText(), "h\xC3\xA9l");

    // Key by key, as a keyboard types: a backspace takes a whole character, the limit holds.
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    EXPECT_TRUE(field->Backspace());
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->GetText(), "h");
    field->Insert("\xED\x95\x9C");  // a Hangul syllable
    field->Insert("ab");
    EXPECT_EQ(field->GetText(), "h\xED\x95\x9C" "a");
    EXPECT_TRUE(ended.empty());  // typing does not end the edit
    field->interactable = false;
    EXPECT_FALSE(field->Insert("x"));
    EXPECT_FALSE(field->Backspace());
}

TEST_F(UiTest, DragMovesTheScrollViewWithinItsContent) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto view = GameObject::Create("View", canvas.get());
    Place(*view, 360, 640, 200, 400);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto content = GameObject::Create("Content", view.get());
    auto* c = content->AddComponent<RectTransform>();
    c->anchorMin = c->anchorMax = c->pivot = {0, 1};  // hangs from the view's top edge
    c->sizeDelta = {200, 1000};
    scroll->content = Ref<RectTransform>(c);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);  // showing the top

    Input::Post({InputKind::DragBegin, {360, 640}, {}, 0, {}});
    Input::Post({InputKind::DragMove, {360, 940}, {0, 300}, 0, {}});
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);
    Input::Post({InputKind::DragMove, {360, 1240}, {0, 5000}, 0, {}});
    Input::Post({InputKind::DragEnd, {360, 1240}, {}, 0, {}});
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);  // stops at the content's bottom
    EXPECT_FLOAT_EQ(c->AnchoredPosition().y, 600);
    Frames(30);
    EXPECT_EQ(scroll->velocity, Vector2{});

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(c->AnchoredPosition().y, 0);
}

namespace {
struct Touchable : Component, PointerHandler {
    std::vector<std::string>* trace;
    explicit Touchable(std::vector<std::string>* t) : trace(t) {}
    void OnPointerDown(const PointerEvent& e) override {
        trace->push_back(gameObject().Name() + " down " + std::to_string(int(e.position.x)));
    }
    void OnPointerUp(const PointerEvent& e) override {
        trace->push_back(gameObject().Name() + " up " + std::to_string(int(e.position.x)) + " from " +
                         std::to_string(int(e.pressPosition.x)));
    }
    void OnDrag(const PointerEvent& e) override {
        trace->push_back(gameObject().Name() + " drag " + std::to_string(int(e.position.x)));
    }
};
}  // namespace

TEST_F(UiTest, RawTouchesReachWorldFiguresUnlessTheInterfaceTakesThem) {
    auto cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8;  // 80 pixels a unit, centred on the origin
    auto unit = GameObject::Create("Unit");
    unit->AddComponent<Collider2D>();
    std::vector<std::string> trace;
    unit->AddComponent<Touchable>(&trace);

    Input::Post({InputKind::DragBegin, {360, 640}, {}, 0, {}});
    Input::Post({InputKind::DragMove, {500, 640}, {140, 0}, 0, {}});
    Input::Post({InputKind::DragEnd, {500, 640}, {}, 0, {}});  // ends off the figure: still its up
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Unit down 360", "Unit drag 500", "Unit up 500 from 360"}));
    EXPECT_EQ(UiInput::PointerPosition(), (Vector2{500, 640}));
    trace.clear();

    auto canvas = MakeCanvas("Hud", 0);
    MakeButton(canvas.get(), "Cover", 360, 640);
    TapAt(360, 640);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cover"}));
}

TEST_F(UiTest, APathTellsApartControlsOfTheSameNameAndShownWindowsComeFirst) {
    auto canvas = MakeCanvas("Canvas", 0);
    // Two windows carry a "Button_Close"; the first is hidden by its own canvas.
    auto help = GameObject::Create("PopupHelp", canvas.get());
    help->AddComponent<Canvas>()->SetEnabled(false);
    MakeButton(GameObject::Create("Window", help.get()).get(), "Button_Close", 100, 100)
        ->onClick.AddListener([this] { clicks.push_back("help"); });
    auto notice = GameObject::Create("PopupNotice", canvas.get());
    notice->AddComponent<Canvas>();
    MakeButton(GameObject::Create("Window", notice.get()).get(), "Button_Close", 100, 100)
        ->onClick.AddListener([this] { clicks.push_back("notice"); });

    TapNamed("PopupNotice/Button_Close");
    TapNamed("PopupNotice/Window/Button_Close");
    TapNamed("Button_Close");  // the shown one, though the hidden one comes first
    TapNamed("PopupHelp/Button_Close");  // a hidden window takes no finger
    TapNamed("PopupNotice/Missing");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button_Close", "notice", "Button_Close", "notice", "Button_Close",
                                                "notice"}));
    EXPECT_EQ(FindNamed("PopupHelp/Button_Close", true), nullptr);
    EXPECT_NE(FindNamed("PopupHelp/Button_Close", false), nullptr);
    EXPECT_EQ(FindNamed("/", false), nullptr);
}

namespace {
struct DragListener : Component, DragHandler {
    std::vector<std::string>* trace;
    explicit DragListener(std::vector<std::string>* t) : trace(t) {}
    void Note(const char* what, const PointerEvent& e) {
        trace->push_back(gameObject().Name() + " " + what + " " + std::to_string(int(e.position.x)) + " from " +
                         std::to_string(int(e.pressPosition.x)));
    }
    void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }
};
}  // namespace

TEST_F(UiTest, ADragReachesTheNearestDragHandlerAboveTheGraphicWhereItBegan) {
    auto canvas = MakeCanvas("Canvas", 0);
    auto strip = GameObject::Create("Strip", canvas.get());
    Place(*strip, 360, 640, 720, 1280);
    std::vector<std::string> trace;
    strip->AddComponent<DragListener>(&trace);
    auto page = GameObject::Create("Page", strip.get());
    Place(*page, 360, 640, 720, 1280);
    page->AddComponent<Image>();
    // A scroll view with its own handler takes the drags that begin on it.
    auto view = GameObject::Create("View", page.get());
    Place(*view, 360, 200, 400, 300);
    view->AddComponent<Image>();
    view->AddComponent<ScrollRect>();
    view->AddComponent<DragListener>(&trace);

    Input::Post({InputKind::DragBegin, {300, 900}, {}, 0, {}});
    Input::Post({InputKind::DragMove, {250, 900}, {-50, 0}, 0, {}});
    Input::Post({InputKind::DragEnd, {200, 900}, {}, 0, {}});
    Input::Post({InputKind::DragBegin, {360, 200}, {}, 0, {}});
    Input::Post({InputKind::DragEnd, {330, 200}, {}, 0, {}});
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Strip begin 300 from 300", "Strip drag 250 from 300",
                                               "Strip end 200 from 300", "View begin 360 from 360",
                                               "View end 330 from 360"}));
}

// A real pointer (the window's mouse) through its gesture: the finger held down is heard as the
// scripted hold hears it, a quick press and release as a tap, a moving press as a drag.
TEST_F(UiTest, ARealPointerHoldsTapsAndDragsThroughItsGesture) {
    auto cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8;  // 80 pixels a unit, centred on the origin
    auto unit = GameObject::Create("Unit");
    unit->AddComponent<Collider2D>();
    std::vector<std::string> trace;
    unit->AddComponent<Touchable>(&trace);
    auto canvas = MakeCanvas("Hud", 0);
    Button* hold = MakeButton(canvas.get(), "Hold", 100, 100);
    hold->gameObject().AddComponent<Touchable>(&trace);
    auto view = GameObject::Create("View", canvas.get());
    Place(*view, 600, 300, 200, 400);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto content = GameObject::Create("Content", view.get());
    auto* c = content->AddComponent<RectTransform>();
    c->anchorMin = c->anchorMax = c->pivot = {0, 1};
    c->sizeDelta = {200, 1000};
    scroll->content = Ref<RectTransform>(c);
    MakeButton(content.get(), "Cell", 100, 950);  // the list's first cell, 50 below its top
    PointerGesture pointer;

    // Down in frame 1, up in frame 40: 39 frames held, the click with the up.
    pointer.Press({100, 100});
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Hold down 100"}));
    Frames(38);
    EXPECT_EQ(trace.size(), 1u) << "still held";
    EXPECT_TRUE(clicks.empty());
    pointer.Release({104, 100});
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Hold down 100", "Hold up 104 from 100"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Hold"}));

    // Down and up between two frames: what a scripted tap does, once.
    trace.clear();
    clicks.clear();
    TapAt(100, 100);
    const auto tapTrace = trace;
    const auto tapClicks = clicks;
    trace.clear();
    clicks.clear();
    pointer.Press({100, 100});
    pointer.Release({100, 100});
    Frames(1);
    EXPECT_EQ(trace, tapTrace);
    EXPECT_EQ(clicks, tapClicks);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Hold"}));

    // A drag on a world figure: down where it began, its moves, the up where it ended.
    trace.clear();
    pointer.Press({360, 640});
    Frames(1);
    pointer.Move({500, 640});
    Frames(1);
    pointer.Release({500, 640});
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"Unit down 360", "Unit drag 500", "Unit up 500 from 360"}));

    // A drag on a list scrolls it and clicks none of its cells; a press inside a cell, released, clicks it.
    clicks.clear();
    pointer.Press({600, 450});
    Frames(1);
    pointer.Move({600, 750});
    pointer.Release({600, 750});
    Frames(1);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.6f);
    EXPECT_TRUE(clicks.empty());
    Frames(60);  // the list's glide ends
    scroll->SetVerticalNormalizedPosition(1);
    pointer.Press({600, 450});
    Frames(3);
    pointer.Release({600, 450});
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cell"}));
}
