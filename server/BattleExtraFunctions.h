// What the backend serves during a battle: the continue for gems and the use of the triple-speed
// trial.
//
//   "ContinueGameWithGem" {} -> {"FreeCash", "PayCash"}
//       Only for an open stage battle not yet continued; `ContinueGameGemValue` gems, free gems
//       first; marks the battle continued. Refusals, nothing charged: ERR_NOT_ENOUGH_GEM,
//       ERR_CHECK_CONDITION (no open stage battle, or continued already).
//   "UpdateTrialSpeed" {} -> {}
//       Sets the statistic "TrialTripleSpeed": the trial is used. Sent again, it changes nothing.
#pragma once

namespace server {

class BackendServer;

void RegisterBattleExtraFunctions(BackendServer& server);

}  // namespace server
