/*
 * Checks small components that follow a toggle's state: they change colours, sprites or texts,
 * show and hide objects, pass the state to child toggles or call methods by name. Most objects are
 * built inactive so that their settings are in place when the components set themselves up. Some
 * components react to the toggle by themselves, while others need a listener or a direct call,
 * which the tests supply. The tests then change the toggle and compare the visible result or the
 * recorded calls.
 */
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "widgets/NamedMethodReceiver.h"
#include "widgets/ToggledStyles.h"
#include "widgets/uToggleActiveObject.h"
#include "widgets/uToggleReactions.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Toggle;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Stands in for a target of named calls and keeps them in order as text. A null argument and an
// empty one both give "()", so the tests do not tell them apart.
class Recorder : public engine::Component, public NamedMethodReceiver {
public:
    void ReceiveNamedCall(std::string_view method, const std::string* argument) override {
        calls.push_back(std::string(method) + (argument ? "(" + *argument + ")" : "()"));
    }
    std::vector<std::string> calls;
};

class ToggleHelpersTest : public EngineTest {
protected:
    // A toggle with an image child, both built before set-up.
    template <typename Style>
    Style* StyledImage(Color colour, std::string sprite, bool on) {
        // The toggle sits on the parent and the style beside the image on the child, so the style
        // has to find its toggle further up. The object is returned inactive, which lets a test
        // set the style's fields before calling Wake.
        auto root = GameObject::Create("Toggle");
        root->SetActive(false);
        toggle = root->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(on);
        auto child = GameObject::Create("Background", root.get());
        image = child->AddComponent<Image>();
        image->color = colour;
        image->sprite = std::move(sprite);
        auto* style = child->AddComponent<Style>();
        // Keeps a reference after this method returns; Wake activates the object added last.
        objects.push_back(root);
        return style;
    }
    void Wake() { objects.back()->SetActive(true); }
    Toggle* toggle = nullptr;
    Image* image = nullptr;
    std::vector<engine::GameObjectPtr> objects;
};
}  // namespace

// The off colour has no field set here: it is the colour that the image had at set-up. The image
// therefore has to be grey before Wake, and turning the toggle off brings that grey back.
TEST_F(ToggleHelpersTest, ToggledColorKeepsTheImagesColourForOff) {
    auto* style = StyledImage<ToggledColor>(kGrey, "tab_bg", false);
    style->ToggleOnColor = kRed;
    Wake();
    EXPECT_EQ(image->color, kGrey);
    toggle->SetIsOn(true);
    EXPECT_EQ(image->color, kRed);
    EXPECT_TRUE(image->Enabled());
    toggle->SetIsOn(false);
    EXPECT_EQ(image->color, kGrey);
}

// The toggle is on, yet the image is disabled: without a sprite it would be drawn as a plain
// coloured rectangle.
TEST_F(ToggleHelpersTest, ToggledColorHidesAnImageWithoutSprite) {
    StyledImage<ToggledColor>(kGrey, "", true);
    Wake();
    EXPECT_FALSE(image->Enabled());
}

// The image's own sprite, here empty, serves as the off sprite. The image has to be enabled again
// for "tab_on" and disabled when the empty sprite returns.
TEST_F(ToggleHelpersTest, ToggledImageSwapsSpritesAndHidesAnEmptyOne) {
    auto* style = StyledImage<ToggledImage>(kGrey, "", true);
    style->ToggleOnSprite = "tab_on";
    Wake();
    EXPECT_EQ(image->sprite, "tab_on");
    EXPECT_TRUE(image->Enabled());
    toggle->SetIsOn(false);
    EXPECT_EQ(image->sprite, "");
    EXPECT_FALSE(image->Enabled());
}

TEST_F(ToggleHelpersTest, ToggledTextColorFollowsTheToggleAbove) {
    auto root = GameObject::Create("Toggle");
    root->SetActive(false);
    auto* t = root->AddComponent<Toggle>();
    auto label = GameObject::Create("Label", root.get());
    auto* text = label->AddComponent<engine::Text>();
    auto* style = label->AddComponent<ToggledTextColor>();
    style->mColor_Enable = kRed;
    style->mColor_Disable = kGrey;
    root->SetActive(true);
    // The off colour is applied on activation already, before the toggle has changed at all.
    EXPECT_EQ(text->color, kGrey);
    t->SetIsOn(true);
    EXPECT_EQ(text->color, kRed);
}

TEST_F(ToggleHelpersTest, ActiveObjectSetWithoutEventsOnlyUpdatesContents) {
    auto root = GameObject::Create("Toggle");
    root->SetActive(false);
    auto* t = root->AddComponent<Toggle>();
    auto* active = root->AddComponent<uToggleActiveObject>();
    auto first = GameObject::Create("On", root.get());
    auto second = GameObject::Create("Off", root.get());
    auto target = GameObject::Create("Target");
    auto* recorder = target->AddComponent<Recorder>();
    active->firstContents = engine::Ref<GameObject>(first.get());
    active->secondContents = engine::Ref<GameObject>(second.get());
    // The calls are expected in the order of this list, the second one with its argument.
    active->eventList = {{engine::Ref<GameObject>(target.get()), "Refresh", ""},
                         {engine::Ref<GameObject>(target.get()), "Show", "deck"}};
    root->SetActive(true);
    // What the template binds to the toggle's change event.
    t->onValueChanged.AddListener([active](bool on) {
        active->OnToggleValueChanged();
        active->OnValueChanged(on);
    });
    std::vector<bool> raised;
    active->boolActionList.AddListener([&](bool on) { raised.push_back(on); });

    // The toggle is set silently, so the listener above does not run and the visible contents come
    // from Set alone.
    t->SetIsOnWithoutNotify(true);
    // The second argument does more than mute this one call: it stays in force, so the click below
    // swaps the contents but reaches neither the recorder nor the bool listener.
    active->Set(true, false);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    t->Click();  // still without events until the next Set(..., true)
    EXPECT_TRUE(first->ActiveSelf() == false && second->ActiveSelf());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(raised.empty());

    // The click left the toggle off, so this call turns it on again with events allowed. Each
    // named call and the bool event must come exactly once, although the bound listener calls the
    // component as well.
    active->Set(true, true);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Refresh()", "Show(deck)"}));
    EXPECT_EQ(raised, (std::vector<bool>{true}));
    EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(ToggleHelpersTest, FireOnlyActiveRaisesOnlyWhenTurnedOn) {
    auto root = GameObject::Create("Toggle");
    auto* t = root->AddComponent<Toggle>();
    auto* fire = root->AddComponent<uFireOnlyActiveToggle>();
    auto marker = GameObject::Create("Marker");
    fire->objActiveTarget = engine::Ref<GameObject>(marker.get());
    fire->isReverceActive = true;
    std::vector<int> fired;
    fire->fireOnlyActive.AddListener([&](int idx) { fired.push_back(idx); });
    // The listener drops the toggle's new value and passes only 7, so the component has to read
    // the state from the toggle itself. The 7 is handed on unchanged as the event's argument.
    t->onValueChanged.AddListener([fire](bool) { fire->OnValueChange(7); });
    t->SetIsOn(true);
    EXPECT_FALSE(marker->ActiveSelf());
    t->SetIsOn(false);
    EXPECT_TRUE(marker->ActiveSelf());  // shown while off, being reversed
    // The toggle changed twice, but only turning it on raised the event; the marker follows both
    // changes.
    EXPECT_EQ(fired, (std::vector<int>{7}));
}

TEST_F(ToggleHelpersTest, ChildAllPassesTheStateDown) {
    auto root = GameObject::Create("All");
    auto* own = root->AddComponent<Toggle>();
    auto* all = root->AddComponent<uToggleChildAll>();
    auto a = GameObject::Create("A", root.get());
    // B lies below A, not directly below the root, so the state has to reach deeper levels than
    // the direct children.
    auto b = GameObject::Create("B", a.get());
    auto* ta = a->AddComponent<Toggle>();
    auto* tb = b->AddComponent<Toggle>();
    own->SetIsOn(true);
    // Nothing is bound to the toggle's event here, so the call is made by hand, after SetIsOn,
    // because the method takes its state from the toggle.
    all->OnToggleValueChanged();
    EXPECT_TRUE(ta->IsOn() && tb->IsOn());
    own->SetIsOn(false);
    all->OnToggleValueChanged();
    EXPECT_FALSE(ta->IsOn() || tb->IsOn());
}

TEST_F(ToggleHelpersTest, SwapsFollowTheState) {
    auto root = GameObject::Create("Toggle");
    root->SetActive(false);
    auto* t = root->AddComponent<Toggle>();
    auto* change = root->AddComponent<uToggleObjectChange>();
    auto on = GameObject::Create("On"), off = GameObject::Create("Off");
    change->objOn = engine::Ref<GameObject>(on.get());
    change->objOff = engine::Ref<GameObject>(off.get());
    auto* label = root->AddComponent<engine::Text>();
    auto* text = root->AddComponent<uToggleTextChange>();
    text->label = engine::Ref<engine::Text>(label);
    text->OnText = "ON";
    text->OffText = "OFF";
    root->SetActive(true);
    // Only the text component needs this binding; the object swap follows the toggle without one.
    // The argument is 0 both times, so the choice between "ON" and "OFF" comes from the toggle's
    // state.
    t->onValueChanged.AddListener([text](bool) { text->OnValueChange(0); });
    t->SetIsOn(true);
    EXPECT_TRUE(on->ActiveSelf() && !off->ActiveSelf());
    EXPECT_EQ(label->text, "ON");
    t->SetIsOn(false);
    EXPECT_TRUE(!on->ActiveSelf() && off->ActiveSelf());
    EXPECT_EQ(label->text, "OFF");
}
