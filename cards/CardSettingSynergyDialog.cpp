/*
 * Fills the synergy tab's list from the data table and handles taps on it. A tap climbs from the
 * cell to its SynergyScrollView, whose signal the dialog subscribed to in Awake, and ends in
 * OnClickApplySynergy. There a locked synergy gives a toast and an open one goes to the popup.
 */
#include "cards/CardSettingSynergyDialog.h"

#include <vector>

#include "cards/SynergyPopups.h"
#include "data/DataManager.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "lobby/MainWindowLinker.h"

void SynergyListCell::Awake() {
    ReuseCell::Awake();
    mSynergySlot = engine::Ref<SynergySlot>(GetComponentInChildren<SynergySlot>(true));
}

void SynergyListCell::UpdateContent(const SynergyProto& data) {
    // The cell keeps its own copy and gives the slot a pointer to that, so the slot does not
    // depend on how long `data` lives.
    mProtoData = data;
    if (auto* slot = mSynergySlot.Get()) slot->Setup(&mProtoData);
}

void SynergyListCell::OnClick() {
    auto* list = gameObject().GetComponentInParent<SynergyScrollView>();
    if (list) list->OnSynergyClick.Invoke(*this);
}

void CardSettingSynergyDialog::Awake() {
    CardSettingDialogBase::Awake();
    mScrollView = FindControl<SynergyScrollView>(gameObject(), "ScrollView");
    engine::Ref<CardSettingSynergyDialog> self(this);
    if (auto* list = mScrollView.Get())
        list->OnSynergyClick.AddListener([self](SynergyListCell& cell) {
            if (auto* tab = self.Get()) tab->OnClickApplySynergy(cell);
        });
}

void CardSettingSynergyDialog::Open() {
    CardSettingDialogBase::Open();
    std::vector<SynergyProto> rows;
    // Rows are copied afresh at each opening, in the table's order.
    for (const auto& [id, row] : DataManager::Synergies()) rows.push_back(row);
    if (auto* list = mScrollView.Get()) {
        list->SetCellData(std::move(rows));
        list->ReloadData(true, false);
    }
}

void CardSettingSynergyDialog::Close() { CardSettingDialogBase::Close(); }

void CardSettingSynergyDialog::OnClickApplySynergy(SynergyListCell& cell) {
    if (cell.IsLock()) {
        if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringConstants::ACQUIRE_CARD_BEFORE_APPLY_SYNERGY);
        return;
    }
    auto* registry = MainWindowLinker::Instance.Get();
    // Without a registry or popup the tap has no effect.
    if (auto* popup = registry ? registry->PopupSetSynergy() : nullptr) popup->OpenPopup(cell.ProtoData());
}
