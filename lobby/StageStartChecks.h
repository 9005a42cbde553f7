// The checks before a stage or reverse battle, made on a stage button's press and again on the
// start popup's start: hearts (the heart-recharge popup opens), the difficulty open (its own
// toast) and the progress (toast 20048); a reverse start first passes the mode's gate (toast 10018
// with the opening stage). Each failing check shows its own message.
#pragma once
#include "data/StageRows.h"
#include "data/TableEnums.h"

namespace StageStartChecks {

// The difficulty saved in the local save for the mode; Easy without a save.
StageLevel SavedLevel(bool reverse);
// The mode's current stage on a difficulty; 1 without a player model.
int CurrentStage(bool reverse, StageLevel level);
// Hearts, difficulty, progress on the stage row (a reverse stage's own stage row).
bool Passes(const StageProto& row, bool reverse);
// The current Easy stage has reached the settings' ReverseOpenStage.
bool PassesReverseGate();
void Toast(int stringId);

}  // namespace StageStartChecks
