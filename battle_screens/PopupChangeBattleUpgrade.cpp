/*
 * Shows the notice, marks it as seen in the game save and completes a result when it closes. The
 * button and the back key both go through OnClickClose, which logs the input before closing.
 */
#include "battle_screens/PopupChangeBattleUpgrade.h"

#include "backend/LiveSaveRecords.h"
#include "battle/BattleInputLog.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "framework/TemplateBinding.h"

void PopupChangeBattleUpgrade::Awake() {
    WindowBase::Awake();
    BindClick(FindControl<engine::Button>(gameObject(), "Button_Close").Get(), this, &PopupChangeBattleUpgrade::OnClickClose);
}

std::shared_ptr<WindowResult<>> PopupChangeBattleUpgrade::OpenPopup() {
    Open();
    if (auto* save = LiveSaveRecords::CurrentGameSave()) save->IsOpenBattleUpgradePopup = true;
    RenewWindowResult(mResult);
    return mResult;
}

void PopupChangeBattleUpgrade::OnClickClose() {
    // The battle waits for this notice: when it closes is part of the battle's input log.
    BattleInputLog::Took(BattleAction::NoticeClosed);
    Close();
}

void PopupChangeBattleUpgrade::Close() {
    WindowBase::Close();
    // Moving the result out leaves mResult empty, so a repeated Close does not complete it twice.
    if (auto result = std::move(mResult)) result->Done();
}
