/*
 * Gathers the numbered tabs at wake-up and keeps the chosen one open while the others are closed.
 * Tab clicks, page openings and the bottom button all end in OnValueChangedTab, which hands the
 * stored scroll position to the tab it opens. Awake fills the tab list, so it has to run before
 * the other methods can have an effect.
 */
#include "store/MainStoreDialog.h"

#include <string>

#include "framework/ControlLookup.h"
#include "lobby/MainSwipeType.h"
#include "store/StoreGeneralDialog.h"

void MainStoreDialog::Awake() {
    MainDialogBase::Awake();
    mIsInit = false;
    auto& root = gameObject();
    for (int i = 0;; ++i) {
        // The search ends at the first missing number: with Dialogs_0 and Dialogs_2 present, only
        // the first is taken.
        auto tab = FindControl<StoreDialogBase>(root, "Dialogs_" + std::to_string(i));
        if (!tab) break;
        mDialogs.push_back(tab);
    }
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    if (auto* tabs = mTabGroup.Get()) {
        engine::Ref<MainStoreDialog> self(this);
        tabs->OnTab.AddListener([self](int index) {
            if (auto* page = self.Get()) page->OnValueChangedTab(index);
        });
    }
}

void MainStoreDialog::Start() { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::Store)); }

void MainStoreDialog::Open() {
    MainDialogBase::Open();
    if (!mIsInit) {
        PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::Store));
        mIsInit = true;
    }
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    OpenWithNormalized(1);
    OnValueChangedTab(0);
}

void MainStoreDialog::OpenWithNormalized(float normalized) {
    MainDialogBase::Open();
    mScrollNormalized = normalized;
    // The toggle is set silently; the direct call after it opens the tab even when there is no tab
    // group.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(0);
    OnValueChangedTab(0);
}

void MainStoreDialog::SetupNormalized(float normalized) {
    mScrollNormalized = normalized;
    if (mDialogs.empty()) return;
    if (auto* general = dynamic_cast<StoreGeneralDialog*>(mDialogs.front().Get())) general->SetupNormalized(normalized);
}

void MainStoreDialog::OnValueChangedTab(int index) {
    mCurrentIndex = index;
    for (int i = 0; i < static_cast<int>(mDialogs.size()); ++i) {
        auto* tab = mDialogs[i].Get();
        if (!tab) continue;
        // An index outside the list opens nothing and closes each tab.
        if (i == index) tab->OpenWithNormalized(mScrollNormalized);
        else tab->Close();
    }
}

void MainStoreDialog::OnChangeTab() {
    const int count = static_cast<int>(mDialogs.size());
    if (count == 0) return;
    const int next = (mCurrentIndex + 1) % count;
    // SelectTab is relied on to reach OnValueChangedTab through the OnTab listener set in Awake.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTab(next);
    else OnValueChangedTab(next);
}

void MainStoreDialog::Close() {
    MainDialogBase::Close();
    for (auto& tab : mDialogs)
        if (auto* t = tab.Get()) t->Close();
}
