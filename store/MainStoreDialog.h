// The lobby's store page: a row of tabs, the general tab first (packages, gems, gold, the daily
// summon, the free and charge chests) and then the accrued-payment tab. Opening the page always
// shows the general tab; other screens move the player here through the lobby's move-to-store
// event with a scroll position (1 the top, 0 the bottom), which the general tab scrolls to.
//
// The tabs are "Dialogs_<i>" (StoreDialogBase) and their buttons the toggles of "TabGroup".
#pragma once
#include <vector>

#include "engine/Ref.h"
#include "lobby/MainDialogBase.h"
#include "store/StoreDialogBase.h"
#include "widgets/TabGroup.h"

class MainStoreDialog : public MainDialogBase {
public:
    void Awake() override;
    // The page sits two pages left of the main page from the start.
    void Start() override;
    void Open() override;
    void Close() override;

    // Opens the page at a scroll position of the general tab.
    void OpenWithNormalized(float normalized);
    // Scrolls the general tab of the page already shown.
    void SetupNormalized(float normalized);
    // The store's bottom button pressed on the store page: the next tab, after the last the first.
    void OnChangeTab();
    void OnValueChangedTab(int index);

    int CurrentIndex() const { return mCurrentIndex; }
    float ScrollNormalized() const { return mScrollNormalized; }

    std::vector<engine::Ref<StoreDialogBase>> mDialogs;
    engine::Ref<TabGroup> mTabGroup;

private:
    int mCurrentIndex = 0;
    float mScrollNormalized = 1;
    bool mIsInit = false;
};
