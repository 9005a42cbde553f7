/*
 * Exercises the small helper components that sit on a button: cycling a label or an icon on click,
 * playing a sound on press, greying a disabled button, reporting interactable changes, and a query
 * for a key or touch in the current frame. The fixture points the static text and font hooks at
 * stubs with predictable output. Tests assemble objects by hand, run a frame where a component has
 * to start, then drive clicks, activation or posted input and read the outcome back from the text,
 * image or recorded calls.
 */
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PointerGesture.h"
#include "engine/Text.h"
#include "widgets/ButtonSort.h"
#include "widgets/ButtonSound.h"
#include "widgets/ButtonSprite.h"
#include "widgets/InputUtility.h"
#include "widgets/LocalizedTextHook.h"
#include "widgets/uButtonInteractableDetect.h"

using engine::GameObject;

namespace {
class ButtonHelpersTest : public EngineTest {
protected:
    ButtonHelpersTest() {
        // The stubs make results readable from the numbers alone: id 103 shows as "text103" and
        // style 2 as "font2", so no string table is needed.
        LocalizedTextHook::TextOf = [](int id) { return "text" + std::to_string(id); };
        LocalizedTextHook::FontOf = [](int style) { return "font" + std::to_string(style); };
    }
    ~ButtonHelpersTest() override {
        // The hooks are static and would outlive the fixture. PlayEffectSound matters most,
        // because a test below sets it to a lambda that refers to a local vector, which is gone
        // once that test returns.
        LocalizedTextHook::TextOf = nullptr;
        LocalizedTextHook::FontOf = nullptr;
        ButtonSound::PlayEffectSound = nullptr;
    }
    // A button with a label child, its sort component set before start.
    ButtonSort* SortButton(std::vector<int> labels, int current) {
        auto o = GameObject::Create("Button_Sort");
        button = o->AddComponent<engine::Button>();
        label = GameObject::Create("Text", o.get())->AddComponent<engine::Text>();
        auto* sort = o->AddComponent<ButtonSort>();
        sort->StringIndexList = std::move(labels);
        sort->CurrentIndex = current;
        sort->FontStyle = 2;
        sort->SetupAction([this] { ++callbacks; });
        // The method hands out raw pointers to the button, label and sort component, so the
        // fixture keeps a handle on the object past the end of this call.
        objects.push_back(o);
        Frames(1);  // start
        return sort;
    }
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    int callbacks = 0;
    std::vector<engine::GameObjectPtr> objects;
};
}  // namespace

TEST_F(ButtonHelpersTest, SortButtonShowsTheOwnersModeAtStartAndWrapsOnClick) {
    // Index 2 is the last of three labels, so the first click has to wrap to 0 and the second
    // moves on to 1.
    auto* sort = SortButton({101, 102, 103}, 2);
    EXPECT_EQ(label->text, "text103");
    EXPECT_EQ(label->font, "font2");
    button->Click();
    EXPECT_EQ(sort->CurrentIndex, 0);
    EXPECT_EQ(label->text, "text101");
    EXPECT_EQ(callbacks, 1);
    button->Click();
    EXPECT_EQ(label->text, "text102");
    EXPECT_EQ(callbacks, 2);
}

TEST_F(ButtonHelpersTest, SortButtonWithoutLabelsShowsNothingAndNeverCallsBack) {
    // With no labels even index 0 names nothing, so the start frame leaves the label blank and a
    // click ends before the callback.
    SortButton({}, 0);
    EXPECT_EQ(label->text, "");
    button->Click();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(ButtonHelpersTest, SortModeOutsideTheListIsAnError) {
    engine::LogCapture log;
    // The capture above must exist before this call, because the first error is logged in the
    // start frame that SortButton runs.
    auto* sort = SortButton({101, 102}, 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mode 5 is outside its 2 entries"));
    EXPECT_EQ(label->text, "");
    sort->CurrentIndex = -1;
    sort->UpdateLanguage();
    // The count covers the whole test: one error from starting at mode 5 and one from refreshing
    // at -1, so both ends of the range are checked.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(ButtonHelpersTest, SortImageCyclesItsIconAndRefusesAnEmptyList) {
    auto o = GameObject::Create("Button_Grade");
    auto* b = o->AddComponent<engine::Button>();
    auto* icon = GameObject::Create("Image_Icon", o.get())->AddComponent<engine::Image>();
    auto* sort = o->AddComponent<ButtonSortImage>();
    sort->ImageList = {"grade_all", "grade_rare"};
    sort->SetupAction([this] { ++callbacks; });
    Frames(1);
    EXPECT_EQ(icon->sprite, "grade_all");
    b->Click();
    // Two icons and two clicks give 0, 1, 0, so the first icon is back while the callback has run
    // twice.
    b->Click();
    EXPECT_EQ(icon->sprite, "grade_all");
    EXPECT_EQ(callbacks, 2);

    engine::LogCapture log;
    // The list is emptied after a good start, which shows that a refused update keeps the icon
    // already on display instead of blanking it.
    sort->ImageList.clear();
    sort->UpdateImage();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ButtonSortImage"));
    EXPECT_EQ(icon->sprite, "grade_all");
}

TEST_F(ButtonHelpersTest, PressPlaysTheInterfaceSound) {
    std::vector<int> played;
    ButtonSound::PlayEffectSound = [&](int sound) { played.push_back(sound); };
    auto o = GameObject::Create("Button");
    auto* sound = o->AddComponent<ButtonSound>();
    sound->EffectSound = 4;
    // The handler is called directly, without a frame or real pointer input, so the test covers
    // just the step from a press to the sound hook.
    sound->OnPointerDown({});
    EXPECT_EQ(played, (std::vector<int>{4}));
}

TEST_F(ButtonHelpersTest, DisabledButtonIsGreyedWhenShownAndKeepsItUntilShownAgain) {
    const engine::Color grey{221 / 255.0f, 224 / 255.0f, 224 / 255.0f, 1}, darkText{87 / 255.0f, 87 / 255.0f, 87 / 255.0f, 1};
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto o = GameObject::Create("Button");
    // The object stays inactive while it is assembled, so the colours and the disabled state are
    // already in place when ButtonSprite is first shown.
    o->SetActive(false);
    auto* image = o->AddComponent<engine::Image>();
    image->color = red;
    auto* b = o->AddComponent<engine::Button>();
    b->interactable = false;
    auto* text = GameObject::Create("Text", o.get())->AddComponent<engine::Text>();
    text->color = blue;
    o->AddComponent<ButtonSprite>();
    o->SetActive(true);
    EXPECT_EQ(image->color, grey);
    EXPECT_EQ(text->color, darkText);
    b->interactable = true;
    // Changing interactable does not repaint by itself; the colours are chosen again at the next
    // activation.
    EXPECT_EQ(image->color, grey);
    o->SetActive(false);
    o->SetActive(true);
    // Red and blue come back although both were overwritten with grey, so the colours from before
    // the greying have to be remembered.
    EXPECT_EQ(image->color, red);
    EXPECT_EQ(text->color, blue);
}

TEST_F(ButtonHelpersTest, InteractableWatcherRaisesOnlyOnAChange) {
    auto o = GameObject::Create("Button");
    auto* b = o->AddComponent<engine::Button>();
    auto* detect = o->AddComponent<uButtonInteractableDetect>();
    std::vector<bool> raised;
    detect->fireEvent.AddListener([&](bool v) { raised.push_back(v); });
    // The button already starts out interactable, so this call changes nothing and adds no entry;
    // the next one is the single change the listener hears.
    detect->SetMyInteractable(true);
    detect->SetMyInteractable(false);
    EXPECT_FALSE(b->interactable);
    EXPECT_FALSE(detect->MyInteractable());
    EXPECT_EQ(raised, (std::vector<bool>{false}));
}

TEST_F(ButtonHelpersTest, AnyKeyDownSeesKeysAndTouchesOfThisFrameOnly) {
    // Samples the query once in each Update, so seen gains one entry per frame and its index is
    // the frame's number since the last clear.
    struct Probe : engine::Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(InputUtility::AnyKeyDown()); }
    };
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    Frames(1);
    engine::Input::Post({engine::InputKind::Key, {}, {}, 32, {}, {}});
    Frames(1);
    Frames(1);
    engine::Input::Post({engine::InputKind::Tap, {10, 10}, {}, 0, {}});
    Frames(1);
    engine::Input::Post({engine::InputKind::Scroll, {}, {0, 5}, 0, {}});
    Frames(1);
    // The five frames are: no input, the key, nothing new, the tap, the scroll. Scrolling does not
    // count as a key or touch.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, false, true, false}));
    // A mouse held over frames goes down in the frame of its press, not again at its release.
    probe->seen.clear();
    engine::PointerGesture mouse;
    mouse.Press({10, 10});
    Frames(1);
    Frames(1);
    mouse.Release({10, 10});
    Frames(1);
    mouse.Press({10, 10});
    // The pointer travels 90 units before the frame runs, so the press has become a movement by
    // then, yet it must still be seen as going down in that frame.
    mouse.Move({10, 100});
    Frames(1);
    mouse.Release({10, 100});
    Frames(1);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, false, true, false}));
}
