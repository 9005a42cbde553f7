// An on/off control, alone or in a group. In a group, switching one on switches the others off;
// without allowSwitchOff the last one on stays on. Setting without notify skips onValueChanged.
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "engine/Selectable.h"
#include "engine/Signal.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Signal<bool> onValueChanged;

    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // A tap: flips the toggle when it is interactable. True when it went through.
    bool Click();

    ToggleGroup* Group() const { return mGroup.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnDestroy() override { SetGroup(nullptr); }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool mIsOn = false;
    Ref<ToggleGroup> mGroup;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Without allowSwitchOff, switches the first toggle on when none is.
    void EnsureValidState();
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    void NotifyToggleOn(Toggle& on, bool notify);
    std::vector<Ref<Toggle>> mToggles;
};

}  // namespace engine
