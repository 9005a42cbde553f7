// Auto clears: a stage or reverse stage the player has cleared with full stars settled several
// times at once without a battle, for its hearts. All in the call's one transaction.
//
//   "StageAutoClear" {"stageId": n, "count": k}
//   "ReverseAutoClear" {"reverseId": n, "count": k}
//       -> {"GetGold", "Gold", "Heart", "GetCards" {id: pieces}, "Cards" {id: record}, "Chests"
//           {id: count, owed}, "GetExp", "Exp", "Level", "IsLevelUp", "NewGetCardCount",
//           "DailyQuest", "Achievement", "GrowQuest"}
// Each of the k clears draws gold in the stage row's range, gives its experience and rolls each
// row of the reward group (the reverse row's own for a reverse stage) at its percent and amount
// for the row's difficulty; chests among them are owed to the player. No talismans and no
// first-clear reward.
// Refusals: ERR_CHECK_PLAY_STAGE (no such row), ERR_CHECK_CONDITION (no record of the row with
// `MaxStarCount` stars, k outside 1..`SweepMaxCount`, a mistyped body), ERR_NOT_ENOUGH_HEART
// (fewer hearts than k clears cost).
#pragma once

namespace server {

class BackendServer;

void RegisterAutoClearFunctions(BackendServer& server);

}  // namespace server
