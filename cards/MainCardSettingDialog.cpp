#include "cards/MainCardSettingDialog.h"

#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "cards/PopupCardSettingScrollView.h"
#include "cards/PopupUpgradeAndInfo.h"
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
    if (mSettingDeckDialogs.empty())
        for (const char* name : {"Tab_Deck", "Tab_Synthesis", "Tab_Synergy"})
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
    if (auto* tabs = mTabGroup.Get()) tabs->SelectTabWithoutCallback(index);
    OnValueChangedTab(index);
}

void MainCardSettingDialog::Close() {
    MainDialogBase::Close();
    for (auto& tab : mSettingDeckDialogs)
        if (auto* t = tab.Get()) t->Close();
}

void MainCardSettingDialog::OnValueChangedTab(int index) {
    mCurrentIndex = index;
    for (int i = 0; i < static_cast<int>(mSettingDeckDialogs.size()); ++i) {
        auto* tab = mSettingDeckDialogs[i].Get();
        if (!tab) continue;
        if (i == index) tab->Open();
        else tab->Close();
    }
    auto* root = mRootPanel.Get();
    if (root && root->CurrentSwipeType() == MainSwipeType::CardSetting) OnClickHelp(true);
}

void MainCardSettingDialog::OnChangeTab() {
    const int count = static_cast<int>(mSettingDeckDialogs.size());
    if (count == 0) return;
    const int next = mCurrentIndex + 1 >= count ? 0 : mCurrentIndex + 1;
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

namespace {
// The list shows the upgraded levels once the popup is closed.
engine::Routine CoRefreshAfter(engine::Ref<CardSettingCardListStandIn> tab, PopupUpgradeAndInfo::Result closed) {
    if (!closed) co_return;
    co_await closed;
    if (auto* t = tab.Get(); t && closed->Value.IsUpgrade) t->Refresh();
}
}  // namespace

void CardSettingCardListStandIn::Awake() {
    CardSettingDialogBase::Awake();
    mScrollView = engine::Ref<PopupCardSettingScrollView>(GetComponentInChildren<PopupCardSettingScrollView>(true));
    engine::Ref<CardSettingCardListStandIn> self(this);
    if (auto* list = mScrollView.Get())
        list->OnCardClick.AddListener([self](const CardData& card, int index) {
            if (auto* tab = self.Get()) tab->OnClickCard(card, index);
        });
}

void CardSettingCardListStandIn::Open() {
    CardSettingDialogBase::Open();
    Refresh();
}

void CardSettingCardListStandIn::Refresh() {
    auto* list = mScrollView.Get();
    const UserManager* model = UserManager::Instance.Get();
    if (!list || !model) return;
    std::vector<CardData> owned;
    for (const auto& [id, card] : model->HasCard) owned.push_back(card);
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    list->Sort(static_cast<int>(save ? save->LastedSelectCardSettingSort : CardSettingSort::Level), 0, owned);
}

void CardSettingCardListStandIn::OnClickCard(const CardData&, int index) {
    auto* registry = MainWindowLinker::Instance.Get();
    auto* popup = registry ? registry->PopupUpgradeAndInfo() : nullptr;
    auto* list = mScrollView.Get();
    if (!popup || !list) return;
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    auto result = popup->OpenPopup(index, list->CellData(), {}, CardUpgradeSort::CardList,
                                   save ? save->LastedSelectTeamIndex : 0);
    StartCoroutine(CoRefreshAfter(engine::Ref<CardSettingCardListStandIn>(this), result));
}
