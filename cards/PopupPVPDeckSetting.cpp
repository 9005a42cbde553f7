/*
 * Edits decks under a team index of its own, which starts from the model's versus index at each
 * opening. CurrentTeam gives that index to the DeckEditing base, and OnDeckShown writes the shown
 * team back to the model. Close saves first and completes the caller's result last.
 */
#include "cards/PopupPVPDeckSetting.h"

#include "backend/DeckSave.h"
#include "backend/UserManager.h"

PopupPVPDeckSetting::Result PopupPVPDeckSetting::OpenPopup() {
    Open();
    mIsDeckChange = false;
    // Without a model the editor starts on team 0.
    const UserManager* model = UserManager::Instance.Get();
    mCurrentIndex = model ? model->PvPDeckIndex : 0;
    OpenEditing();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupPVPDeckSetting::Close() {
    WindowBase::Close();
    StopWobbles();
    mSetupList.clear();
    // A team tab chosen sends the index even when it ends where it began.
    if (auto* saver = DeckSave::Of()) saver->Save(mIsDeckChange);
    if (auto result = std::move(mResult)) result->Done();
}

void PopupPVPDeckSetting::OnValueChangedTeamIndex(int index) {
    StopWobbles();
    ResetChangeCard();
    mCurrentIndex = index;
    OnClickSort();
    RefreshCardDatas(ShownTeam(), false);
    mIsDeckChange = true;
    HideDetails();
}

void PopupPVPDeckSetting::OnDeckShown(int team) {
    if (auto* model = UserManager::Instance.Get()) model->PvPDeckIndex = team;
}
