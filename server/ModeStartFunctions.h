// The backend's daily-dungeon and endless-wave battle starts; each opens the battle
// (OpenBattle.h) and spends in the call's one transaction, so a refusal spends nothing.
// Checks run in the order listed; the first that fails answers.
//
//   "StartDailyDungeonBattle" {"dailyDungeonId": n}
//       -> {"Heart", "DailyQuest", "ShamanPass"?, "Achievement"?}; hearts and one of today's
//       plays are taken at the start, so leaving a battle never gives a free retry.
//   Refusals: ERR_CHECK_CONDITION (a missing or mistyped id, no such row, account level below
//   `DailyDungeonOpenLevel`), ERR_NOT_AVAILABLE_YET (the row's `Day` is not the player's weekday,
//   PlayerWeekday.h), ERR_DAILYDUNGEON_COUNT_ZERO (no play left today), ERR_NOT_ENOUGH_HEART.
//
//   "StartInfiniteWaveBattle" {} -> {"Heart", "DailyQuest"?, "Achievement"?}
//   Refusals: ERR_CHECK_CONDITION (level below `InfiniteWaveOpenLevel`), ERR_NOT_AVAILABLE_YET
//   (inside the season's reset window), ERR_NOT_ENOUGH_HEART (fewer than `InfiniteHeartCount`).
#pragma once

namespace server {

class BackendServer;

void RegisterModeStartFunctions(BackendServer& server);

}  // namespace server
