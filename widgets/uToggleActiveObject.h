// Shows one of two contents for a toggle's state and, when allowed, calls listed methods and
// raises a bool event. Set(value, doEvent) decides whether the notifications run until the next Set.
#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Toggle.h"

using ToggleEvent = engine::Signal<bool>;

// A method called by name on every component of an object (those that are NamedMethodReceivers).
struct EventTarget {
    engine::Ref<engine::GameObject> target;
    std::string methodName;
    std::string strParam;  // passed when not empty
    void Excute() const;
};

class uToggleActiveObject : public engine::Component {
public:
    // The own object's toggle when not set.
    engine::Ref<engine::Toggle> toggle_constentsController;
    engine::Ref<engine::GameObject> firstContents;   // shown while on
    engine::Ref<engine::GameObject> secondContents;  // shown while off
    std::vector<EventTarget> eventList;
    ToggleEvent boolActionList;
    bool canEvent = true;

    bool isOn() const;
    void SetIsOn(bool value) { Set(value, true); }
    void Set(bool value, bool doEvent);
    // Handlers of the toggle's change event (bound by the template).
    void OnToggleValueChanged();
    void OnValueChanged(bool ignored);

    void Awake() override;
};
