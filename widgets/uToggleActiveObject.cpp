/*
 * Set stores whether notifications may run, then either changes the toggle, whose bound event
 * leads to the two handlers, or calls them directly when the state already matches. Both handlers
 * read the toggle itself, so without one the state counts as off whatever value was passed.
 */
#include "widgets/uToggleActiveObject.h"

#include "widgets/NamedMethodReceiver.h"

void EventTarget::Excute() const {
    auto* object = target.Get();
    if (!object) return;
    const std::string* argument = strParam.empty() ? nullptr : &strParam;
    // The copy keeps the loop valid if a called method adds or removes components, and IsAlive
    // passes over those destroyed by an earlier call.
    for (auto& component : std::vector(object->Components()))
        if (auto* receiver = dynamic_cast<NamedMethodReceiver*>(component.get()); receiver && engine::IsAlive(*component))
            receiver->ReceiveNamedCall(methodName, argument);
}

void uToggleActiveObject::Awake() {
    if (!toggle_constentsController) toggle_constentsController = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
}

bool uToggleActiveObject::isOn() const {
    auto* toggle = toggle_constentsController.Get();
    return toggle && toggle->IsOn();
}

void uToggleActiveObject::Set(bool value, bool doEvent) {
    // Stored before the toggle changes, because the handlers read it while SetIsOn is still
    // running.
    canEvent = doEvent;
    auto* toggle = toggle_constentsController.Get();
    if (toggle && value != toggle->IsOn()) {
        toggle->SetIsOn(value);  // its change event runs the bound handlers
        return;
    }
    OnToggleValueChanged();
    OnValueChanged(value);
}

void uToggleActiveObject::OnToggleValueChanged() {
    bool on = isOn();
    if (auto* first = firstContents.Get()) first->SetActive(on);
    if (auto* second = secondContents.Get()) second->SetActive(!on);
    // The contents above are switched even when notifications are held back.
    if (!canEvent) return;
    for (const auto& target : std::vector(eventList)) target.Excute();
}

void uToggleActiveObject::OnValueChanged(bool) {
    if (canEvent) boolActionList.Invoke(isOn());
}
