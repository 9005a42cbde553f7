// A row of toggles used as a tab bar: one tab is on at a time (never none once one is on) and
// OnTab reports the tab that became current.
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Toggle.h"

using TabGroupEvent = engine::Signal<int>;

class TabGroup : public engine::Component {
public:
    // Raised with the new tab while CurrentIndex still gives the previous one.
    TabGroupEvent OnTab;
    // One per tab, in tab order (from the screen template).
    std::vector<engine::Ref<engine::Toggle>> mToggles;

    int ToggleCount() const { return static_cast<int>(mToggles.size()); }
    // Null, with an error logged, for an index that is not a tab.
    engine::Toggle* GetToggleAtIndex(int index) const;
    int CurrentIndex() const { return mCurrentIndex; }

    // Turns the chosen tab on and the others off; an index that is no tab leaves the current one on.
    void SelectTab(int index);
    // The same without OnTab; the tab is recorded as current.
    void SelectTabWithoutCallback(int index);
    // Tab i is usable exactly when i < count.
    void InteractableTab(int count);
    void OnTabOnOff(bool on, int index);

    void Awake() override;

private:
    engine::Ref<engine::ToggleGroup> mToggleGroup;
    bool mIgnoreEvent = false;
    int mCurrentIndex = -1;
};
