#include "modes/PopupRank.h"

#include "framework/ControlLookup.h"

void PopupRank::Awake() {
    WindowBase::Awake();
    mDialogs = FindControlArray<PopupRankDialogBase>(gameObject(), "Dialogs");
    mTabGroup = FindControl<TabGroup>(gameObject(), "TabGroup");
    if (auto* tabs = mTabGroup.Get()) {
        engine::Ref<PopupRank> self(this);
        // The group selects its first tab when it is made, before the popup opens: only a tab
        // chosen on the open popup opens its dialog (and reads its board).
        tabs->OnTab.AddListener([self](int index) {
            if (auto* popup = self.Get(); popup && popup->IsCanvasActive()) popup->OnValueChangedTab(index);
        });
    }
}

PopupRank::Result PopupRank::OpenPopup() {
    Open();
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    OnValueChangedTab(0);
    RenewWindowResult(mResult);
    return mResult;
}

void PopupRank::OnValueChangedTab(int index) {
    for (size_t i = 0; i < mDialogs.size(); ++i) {
        auto* dialog = mDialogs[i].Get();
        if (!dialog) continue;
        if (static_cast<int>(i) == index) dialog->Open();
        else dialog->Close();
    }
}

void PopupRank::Close() {
    WindowBase::Close();
    for (auto& dialog : mDialogs)
        if (auto* d = dialog.Get()) d->Close();
    if (auto result = std::move(mResult)) result->Done();
}
