// The backend's daily-dungeon and endless-wave battle starts; each opens the battle
// (OpenBattle.h) and spends in the call's one transaction, so a refusal spends nothing.
//
//   "StartDailyDungeonBattle" {"dailyDungeonId": n}
//       -> {"Heart", "DailyQuest", "Achievement"?}; one of today's plays is taken at the start.
//   Refusals: ERR_CHECK_PLAY_STAGE (no such row), ERR_NOT_AVAILABLE_YET (the row's `Day` is not
//   today's weekday on the backend's clock, or the account level is below
//   `DailyDungeonOpenLevel`), ERR_DAILYDUNGEON_COUNT_ZERO (no play left today),
//   ERR_NOT_ENOUGH_HEART, ERR_CHECK_CONDITION (a mistyped body).
//
//   "StartInfiniteWaveBattle" {} -> {"Heart", "DailyQuest"?, "Achievement"?}
//   Refusals: ERR_NOT_AVAILABLE_YET (level below `InfiniteWaveOpenLevel`, or inside the season's
//   reset window), ERR_NOT_ENOUGH_HEART (fewer than `InfiniteHeartCount` hearts).
#pragma once
#include <cstdint>

namespace server {

class BackendServer;

// The weekday (Sunday 0) of a backend moment, UTC.
int WeekdayOf(int64_t unixSeconds);

void RegisterModeStartFunctions(BackendServer& server);

}  // namespace server
