/*
 * Handlers that turn a toggle's state into visible changes, skipping a target reference that is
 * empty. uToggleObjectChange subscribes itself in Awake, while the others wait for their handler
 * to be called. Some take the state from the argument, others read the toggle on their own object.
 */
#include "widgets/uToggleReactions.h"

namespace {
void SetTogglesBelow(engine::GameObject& object, bool on) {
    for (auto* toggle : object.GetComponents<engine::Toggle>()) toggle->SetIsOn(on);
    // Setting a toggle can run handlers that add or destroy children, so the loop walks a copy and
    // skips those destroyed meanwhile.
    for (auto& child : std::vector(object.Children()))
        if (!child->IsDestroyed()) SetTogglesBelow(*child, on);
}

bool OwnToggleOn(const engine::Component& component) {
    auto* toggle = component.GetComponent<engine::Toggle>();
    return toggle && toggle->IsOn();
}
}  // namespace

void uToggleChildAll::OnToggleValueChanged() {
    auto* own = GetComponent<engine::Toggle>();
    if (!own) return;
    // The state is read once before the walk, so a handler that changes the own toggle on the way
    // does not alter what is passed down.
    SetTogglesBelow(gameObject(), own->IsOn());
}

void uToggleObjectChange::Awake() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    // The listener holds a Ref instead of the bare pointer, so an event raised after this
    // component is gone does nothing.
    engine::Ref<uToggleObjectChange> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (auto* change = self.Get()) change->OnValueChange(on);
    });
}

void uToggleObjectChange::OnValueChange(bool on) {
    if (auto* object = objOn.Get()) object->SetActive(on);
    if (auto* object = objOff.Get()) object->SetActive(!on);
}

void uToggleSpriteChange::OnValueChange(bool on) {
    if (auto* target = image.Get()) target->sprite = on ? OnSprite : OffSprite;
}

void uToggleTextChange::OnValueChange(int) {
    if (auto* text = label.Get()) text->text = OwnToggleOn(*this) ? OnText : OffText;
}

void uToggleTextColor::OnValueChange(bool on) {
    if (auto* text = label.Get()) text->color = on ? OnTextColor : OffTextColor;
}

void uToggleTextColorChange::OnValueChange(bool on) {
    if (auto* text = label.Get()) text->color = on ? OnColor : OffColor;
}

void uFireOnlyActiveToggle::OnValueChange(int idx) {
    bool on = OwnToggleOn(*this);
    // The inequality flips the state when isReverceActive is set: on then hides the target and off
    // shows it.
    if (auto* target = objActiveTarget.Get()) target->SetActive(on != isReverceActive);
    if (on) fireOnlyActive.Invoke(idx);
}
