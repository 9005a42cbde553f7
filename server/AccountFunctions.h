// The cloud functions of an account's life outside play:
//   "InitializedUser" {} -> {"gameInspectioning", "time", "ios_version", "aos_version", "isTester"}
//       sets a new account up (see NewAccount.h); later calls change nothing.
//   "UpdateInit"      the daily reset (see DailyResetFunctions.h).
//   "UpdateTutorial"  {} -> {"Tutorial"}: the next tutorial step, decided here.
//   "BackupDatas"     {} -> {}: keeps today's copy of the player's user data.
//   "ChangeNickname"  {} -> {"FreeCash", "PayCash"}: pays NicknameChangePrice gems for one rename of
//       a named account (the credit kNicknameCredit); free while an unspent credit is stored, so a
//       refused name can be tried again. ERR_NOT_ENOUGH_GEM. The rename itself is the display-name
//       call, which spends the credit only when it sets the name.
// The cloud functions read the static tables: load them before serving.
#pragma once

namespace server {

class BackendServer;

inline constexpr int kLastTutorialStep = 9;
// User data: present while a paid nickname change is not yet spent on a rename.
inline constexpr const char* kNicknameCredit = "NicknameChangeCredit";

void RegisterAccountFunctions(BackendServer& server);

}  // namespace server
