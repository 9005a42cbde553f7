/*
 * Links the mailbox's tabs and list, and opens on the first tab.
 */
#include "lobby/PopupMailBox.h"

#include "framework/ControlLookup.h"

void PopupMailBox::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mScrollView = FindControl<PopupMailScrollView>(root, "ScrollView");
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    if (auto* tabs = mTabGroup.Get()) {
        // The listener goes through a Ref instead of a raw this, so a tab event does nothing when
        // the popup can no longer be reached.
        engine::Ref<PopupMailBox> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (auto* popup = self.Get()) popup->OnValueChangedTabGroup(index);
        });
    }
}

PopupMailBox::Result PopupMailBox::OpenPopup() {
    Open();
    // Resets the tab without running the listener above.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    mResult = WindowResult<>::Make();
    return mResult;
}

void PopupMailBox::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
