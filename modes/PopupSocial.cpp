/*
 * Shows one dialog at a time by tab index: a tab's callback and each opening both go through
 * OnValueChangedTabGroup.
 */
#include "modes/PopupSocial.h"

#include "framework/ControlLookup.h"

void PopupSocial::Awake() {
    WindowBase::Awake();
    mDialogs = FindControlArray<SocialDialogBase>(gameObject(), "Dialogs");
    mTabGroup = FindControl<TabGroup>(gameObject(), "TabGroup");
    if (auto* tabs = mTabGroup.Get()) {
        // The listener holds a Ref, so a tab event after the popup is gone does nothing.
        engine::Ref<PopupSocial> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (auto* popup = self.Get()) popup->OnValueChangedTabGroup(index);
        });
    }
}

PopupSocial::Result PopupSocial::OpenPopup() {
    Open();
    // Selected silently, so the explicit call below is what opens dialog 0.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    OnValueChangedTabGroup(0);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSocial::OnValueChangedTabGroup(int index) {
    for (size_t i = 0; i < mDialogs.size(); ++i) {
        auto* dialog = mDialogs[i].Get();
        if (!dialog) continue;
        // Dialogs must stand in tab order: index 1 opens the second. An index past the end closes
        // them all.
        if (static_cast<int>(i) == index) dialog->Open();
        else dialog->Close();
    }
}

void PopupSocial::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
