/*
 * Switches toggles and keeps at most one on as a group's members change. SetGroup updates both the
 * toggle's reference and the group's list. Set settles the new value, lets the group switch the
 * others off, then invokes the toggle's own signal, so listeners hear the offs before the on.
 */
#include "engine/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    // Also drops entries whose toggle no longer exists.
    if (auto* old = mGroup.Get()) std::erase_if(old->mToggles, [this](auto& t) { return !t || t.Get() == this; });
    mGroup = Ref<ToggleGroup>(group);
    if (!group) return;
    group->mToggles.emplace_back(this);
    // A toggle that joins while on wins over the one already on.
    if (mIsOn) group->NotifyToggleOn(*this, true);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!mIsOn);
    return true;
}

void Toggle::Set(bool on, bool notify) {
    if (on == mIsOn) return;  // an off toggle asked to be off stays off, whatever its group holds
    ToggleGroup* group = mGroup.Get();
    bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The only toggle on in a group that may not be empty stays on.
    if (grouped && !on && !group->allowSwitchOff) {
        bool othersOn = false;
        for (auto* t : group->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) on = true;
    }
    if (on == mIsOn) return;
    mIsOn = on;
    if (grouped && on) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(mIsOn);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (auto& t : mToggles)
        if (auto* toggle = t.Get(); toggle && toggle->mIsOn) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, Set would refuse to switch off the last toggle on. The group's own setting is
    // put back afterwards.
    allowSwitchOff = true;
    for (auto& t : std::vector(mToggles))
        if (auto* toggle = t.Get()) toggle->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (auto& t : mToggles)
        if (auto* toggle = t.Get()) {
            toggle->SetIsOn(true);
            return;
        }
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Walks a copy, since a listener may add or remove members during the loop.
    for (auto& t : std::vector(mToggles))
        if (auto* toggle = t.Get(); toggle && toggle != &on && toggle->mIsOn) {
            toggle->mIsOn = false;
            if (notify) toggle->onValueChanged.Invoke(false);
        }
}

}  // namespace engine
