// The backend's stage and reverse battle starts. Each start checks the row and the player's
// progress, takes the battle items and the hearts, and opens the battle (OpenBattle.h), all in
// the call's one transaction: a refusal takes nothing.
//
//   "StartStageBattle" {"stageId": n, "itemList": [itemId...] or null}
//   "StartReverseBattle" {"reverseId": n, "itemList": [itemId...] or null}
//       -> {"Heart": hearts after, "DailyQuest", "StageItem"?: items after (when items were taken),
//           "Achievement"?: when it changed}
//   Refusals: ERR_CHECK_PLAY_STAGE (no such row, or not unlocked: a row opens when the row
//   before it on the same difficulty is cleared (the first of a difficulty always) and the game's
//   difficulty rule opens its chapter, by the stage records for a stage and the reverse records
//   for a reverse row), ERR_NOT_AVAILABLE_YET (reverse mode not open: the current Easy stage below
//   `ReverseOpenStage`, except the lobby tutorial's reverse battle at tutorial step 7 on the first
//   Easy reverse row or the row of the furthest Easy reverse record), ERR_CHECK_CONDITION (a
//   listed item that is no item row, not for this mode, listed twice or not held; a mistyped
//   body), ERR_NOT_ENOUGH_HEART (fewer hearts than the stage costs).
// Reads the static tables: load them before serving.
#pragma once

namespace server {

class BackendServer;

void RegisterBattleStartFunctions(BackendServer& server);

}  // namespace server
