/*
 * Keeps one card tab open at a time and passes deck saving on to the deck tab. Tab changes,
 * whether from the tab bar, Open or OnChangeTab, end in OnValueChangedTab, which records the
 * index, opens that tab, closes the others and may show its help. The order of mSettingDeckDialogs
 * is the tab index, with the deck tab first.
 */
#include "cards/MainCardSettingDialog.h"

#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "backend/DeckSave.h"
#include "cards/CardSettingDeckDialog.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"

void MainCardSettingDialog::Awake() {
    MainDialogBase::Awake();
    engine::GameObject& root = gameObject();
    mTabGroup = FindControl<TabGroup>(root, "TabGroup");
    // Tabs assigned beforehand are kept. Otherwise the order of these names sets the index that
    // OnValueChangedTab and OnClickHelp rely on.
    if (mSettingDeckDialogs.empty())
        for (const char* name : {CardSettingDeckDialog::OBJECT_NAME, "Tab_Synthesis", "Tab_Synergy"})
            mSettingDeckDialogs.push_back(FindControl<CardSettingDialogBase>(root, name));
    engine::Ref<MainCardSettingDialog> self(this);
    if (auto* tabs = mTabGroup.Get())
        tabs->OnTab.AddListener([self](int index) {
            if (auto* page = self.Get()) page->OnValueChangedTab(index);
        });
}

void MainCardSettingDialog::Start() { PlaceAt(MainSwipePages::PagesFromMain(MainSwipeType::CardSetting)); }

void MainCardSettingDialog::Open(int index) {
    MainDialogBase::Open();
    // Moves the tab bar without its event, because the next line does the work itself; with the
    // event the tab would be opened twice.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(index);
    OnValueChangedTab(index);
}

void MainCardSettingDialog::Close() {
    MainDialogBase::Close();
    for (auto& tab : mSettingDeckDialogs)
        if (auto* t = tab.Get()) t->Close();
}

void MainCardSettingDialog::OnValueChangedTab(int index) {
    // Stored first, because OnClickHelp below picks the help by mCurrentIndex.
    mCurrentIndex = index;
    for (int i = 0; i < static_cast<int>(mSettingDeckDialogs.size()); ++i) {
        auto* tab = mSettingDeckDialogs[i].Get();
        if (!tab) continue;
        if (i == index) tab->Open();
        else tab->Close();
    }
    auto* root = mRootPanel.Get();
    // The page can be opened while another one is in view, so first-visit help waits until this
    // page is the current one.
    if (root && root->CurrentSwipeType() == MainSwipeType::CardSetting) OnClickHelp(true);
}

void MainCardSettingDialog::OnChangeTab() {
    const int count = static_cast<int>(mSettingDeckDialogs.size());
    if (count == 0) return;
    // Wraps round: with three tabs, index 1 leads to 2, and index 2 leads back to 0.
    const int next = mCurrentIndex + 1 >= count ? 0 : mCurrentIndex + 1;
    // SelectTab reaches OnValueChangedTab through the listener added in Awake; without a tab bar
    // it is called directly.
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTab(next);
    else OnValueChangedTab(next);
}

void MainCardSettingDialog::SetTabGroupForTutorial(int index) {
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTab(index);
    else OnValueChangedTab(index);
}

void MainCardSettingDialog::OnClickHelp(bool isFirst) {
    HelpType type;
    switch (mCurrentIndex) {
        case 0: type = HelpType::CardSetting; break;
        case 1: type = HelpType::Synthesis; break;
        case 2: type = HelpType::Synergy; break;
        default: return;
    }
    auto* registry = MainWindowLinker::Instance.Get();
    if (auto* help = registry ? registry->PopupHelp() : nullptr) help->OpenPopup(type, isFirst);
}

CardSettingDeckDialog* MainCardSettingDialog::DeckDialog() const {
    // Gives null when there are no tabs or the first one is not a deck tab, and callers then turn
    // to DeckSave.
    return mSettingDeckDialogs.empty() ? nullptr : dynamic_cast<CardSettingDeckDialog*>(mSettingDeckDialogs[0].Get());
}

bool MainCardSettingDialog::IsChangeDeck() const {
    if (auto* deck = DeckDialog()) return deck->IsChangeDeck();
    const DeckSave* saver = DeckSave::Of();
    return saver && saver->HasChanges();
}

void MainCardSettingDialog::UpdateDeckList() {
    // Uses the same fallback as IsChangeDeck, so the check and the save go to the same object.
    if (auto* deck = DeckDialog()) deck->UpdateDeckList();
    else if (auto* saver = DeckSave::Of()) saver->Save();
}
