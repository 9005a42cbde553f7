// The backend's battle-start cloud functions.
//
//   "StartStageBattle" {"stageId": n, "itemList": [itemId...] or null}
//       -> {"Heart": hearts after, "DailyQuest"?: the stored daily quests, "StageItem"?: items after}
//   Refusals: ERR_CHECK_PLAY_STAGE (no such stage, or not unlocked yet: the stage before it on
//   the same difficulty is not cleared; the first stage of Normal or Hard needs a cleared stage
//   on the difficulty below), ERR_CHECK_CONDITION (a listed item not held),
//   ERR_NOT_ENOUGH_HEART (fewer hearts than the stage costs).
// Reads the static tables: load them before serving.
#pragma once

namespace server {

class BackendServer;

void RegisterBattleStartFunctions(BackendServer& server);

}  // namespace server
