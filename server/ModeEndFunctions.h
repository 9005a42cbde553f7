// The backend's daily-dungeon and endless-wave battle ends; each needs the open battle of its
// mode (OpenBattle.h) and closes it.
//
//   "EndDailyDungeonBattle" {"dailyDungeonId": n, "clear": bool}
//       -> {"GetGold", "Gold", "GetFreeCash", "FreeCash", "Chests", "RemainCount" (plays left
//           today), "Achievement", "GrowQuest"?}
//   A clear grants the row's reward; a chest reward is the result's chest, opened with
//   "OpenDailyDungeonChest".
//
//   "EndInfiniteWaveBattle" {"wave": n} -> {"InfiniteWave": the wave reached, "DailyQuest", "ShamanPass"}
//   The wave must lie in [0, 1 + seconds since the start / kMinSecondsPerWave]: no wave of the
//   mode is played faster. It raises the best wave ("InfiniteWave") and today's count
//   ("TodayInfiniteWaveClearCount", unless today's reward is taken: -1).
//
//   Refusals, nothing written: ERR_CHECK_CONDITION (no open battle of this mode and row, so also
//   a second end; a wave out of bounds; a mistyped body; a table row missing, logged).
#pragma once
#include <cstdint>

namespace server {

class BackendServer;

// The shortest time one endless wave takes: its monsters alone spawn over longer.
inline constexpr int64_t kMinSecondsPerWave = 3;

void RegisterModeEndFunctions(BackendServer& server);

}  // namespace server
