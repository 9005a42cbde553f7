// The claims of a previous season's reward (written by the backend at the season's end,
// SeasonRewards.h):
//   "GetInitPVPResultReward" {} -> {"FreeCash", "Bell"}
//       Grants the pending "PVPRankReward" (free gems and honour bells) and removes it.
//   "GetInfiniteWaveResultReward" {} -> {"FreeCash"}
//       Grants "InfiniteWaveRankReward"'s count in free gems while its "isGet" is false, then sets it.
// With nothing pending nothing is granted and the totals are answered, so a client re-sending
// a claim that already went through ends.
#pragma once

namespace server {

class BackendServer;

void RegisterSeasonRewardFunctions(BackendServer& server);

}  // namespace server
