/*
 * Decides whether a battle may start by comparing the stage row with the local save and the player
 * model. The difficulty comes from the save, the progress from the model, and the first failing
 * check ends the run, so one press gives one message.
 */
#include "lobby/StageStartChecks.h"

#include "backend/ExtensionComponents.h"
#include "backend/LiveSaveRecords.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "framework/GameSaveData.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"

namespace StageStartChecks {

StageLevel SavedLevel(bool reverse) {
    const GameSaveData* save = LiveSaveRecords::CurrentGameSave();
    if (!save) return StageLevel::Easy;
    return reverse ? save->CurrentReverseLevel : save->CurrentStageLevel;
}

int CurrentStage(bool reverse, StageLevel level) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) return 1;
    return reverse ? model->CurrentReverseStage(level) : model->CurrentStage(level);
}

void Toast(int stringId) {
    if (auto* toast = ToastManager::Instance.Get()) toast->Show(StringTable::GetString(stringId));
}

bool Passes(const StageProto& row, bool reverse) {
    if (ExtensionComponents::IsNotEnoughCurrency(row.HeartConsumeCount, CurrencyType::Heart)) return false;
    if (!ExtensionComponents::IsPossiblePlayStageLevel(row, reverse)) return false;
    // Equality passes, as the current stage is the one to be played next: at current stage 8, row
    // 8 may start and row 9 may not.
    if (CurrentStage(reverse, SavedLevel(reverse)) < row.Stage) {
        Toast(StringConstants::HAVE_TO_CLEAR_BEFORE_STAGE);
        return false;
    }
    return true;
}

bool PassesReverseGate() {
    const int open = DataManager::GameSettings().ReverseOpenStage;
    // Measured on the normal mode's Easy progress, whatever difficulty is saved.
    if (CurrentStage(false, StageLevel::Easy) >= open) return true;
    if (auto* toast = ToastManager::Instance.Get())
        toast->Show(StringTable::GetStringFormatKey(StringConstants::NEED_OVER_LEVEL, open));
    return false;
}

}  // namespace StageStartChecks
