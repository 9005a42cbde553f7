#include "battle_screens/PopupChangeBattleUpgrade.h"

#include "backend/LiveSaveRecords.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "framework/TemplateBinding.h"

void PopupChangeBattleUpgrade::Awake() {
    WindowBase::Awake();
    BindClick(FindControl<engine::Button>(gameObject(), "Button_Close").Get(), this, &PopupChangeBattleUpgrade::Close);
}

std::shared_ptr<WindowResult<>> PopupChangeBattleUpgrade::OpenPopup() {
    Open();
    if (auto* save = LiveSaveRecords::CurrentGameSave()) save->IsOpenBattleUpgradePopup = true;
    RenewWindowResult(mResult);
    return mResult;
}

void PopupChangeBattleUpgrade::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
