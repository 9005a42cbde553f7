// The cloud functions of an account's life outside play:
//   "InitializedUser" {} -> {"gameInspectioning", "time", "ios_version", "aos_version", "isTester"}
//       sets a new account up (see NewAccount.h); later calls change nothing.
//   "UpdateInit"      the daily reset (see DailyResetFunctions.h).
//   "UpdateTutorial"  {} -> {"Tutorial"}: the next tutorial step, decided here.
//   "BackupDatas"     {} -> {}: keeps today's copy of the player's user data.
// The cloud functions read the static tables: load them before serving.
#pragma once

namespace server {

class BackendServer;

inline constexpr int kLastTutorialStep = 9;

void RegisterAccountFunctions(BackendServer& server);

}  // namespace server
