/*
 * Joins the toggles in one group and turns their change events into a single tab event. A toggle
 * going on reaches OnTabOnOff, which filters it, raises OnTab and then stores the index; SelectTab
 * takes the same path by changing the toggles.
 */
#include "widgets/TabGroup.h"

#include <string>

#include "engine/Log.h"

void TabGroup::Awake() {
    auto* group = gameObject().AddComponent<engine::ToggleGroup>();
    group->allowSwitchOff = false;
    mToggleGroup = engine::Ref<engine::ToggleGroup>(group);
    // The toggles may outlive this component, so their listeners keep a checked reference instead
    // of a raw pointer.
    engine::Ref<TabGroup> self(this);
    for (int i = 0; i < ToggleCount(); ++i) {
        auto* toggle = mToggles[i].Get();
        if (!toggle) continue;
        toggle->onValueChanged.AddListener([self, i](bool on) {
            if (auto* tabs = self.Get()) tabs->OnTabOnOff(on, i);
        });
        toggle->SetGroup(group);
    }
}

engine::Toggle* TabGroup::GetToggleAtIndex(int index) const {
    if (index < 0 || index >= ToggleCount()) {
        engine::Log::Error("TabGroup on '" + gameObject().Name() + "': no tab " + std::to_string(index) + " among " +
                           std::to_string(ToggleCount()));
        return nullptr;
    }
    return mToggles[index].Get();
}

void TabGroup::OnTabOnOff(bool on, int index) {
    if (!on || mIgnoreEvent || index == mCurrentIndex) return;
    OnTab.Invoke(index);
    mCurrentIndex = index;
}

void TabGroup::SelectTab(int index) {
    // Only toggles whose state changes are touched: a grouped toggle asked to go off while none
    // is on would otherwise be switched on by its group.
    for (int i = 0; i < ToggleCount(); ++i)
        if (auto* toggle = mToggles[i].Get(); toggle && toggle->IsOn() != (i == index)) toggle->SetIsOn(i == index);
}

void TabGroup::SelectTabWithoutCallback(int index) {
    mIgnoreEvent = true;
    SelectTab(index);
    mIgnoreEvent = false;
    // OnTabOnOff ignored the event and so skipped its own assignment; the index is stored here
    // instead.
    mCurrentIndex = index;
}

void TabGroup::InteractableTab(int count) {
    // Only interactable is written, so which tab is on does not change here.
    for (int i = 0; i < ToggleCount(); ++i)
        if (auto* toggle = mToggles[i].Get()) toggle->interactable = i < count;
}
