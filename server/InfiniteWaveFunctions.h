// The backend's endless-wave rewards. Every amount comes from the "infinitewave" table, the
// game settings and the player's own records; a refusal writes nothing.
//
//   "GetInfiniteWaveItem" {"rewardId": milestone id, "isPay": bool}
//       -> the reward members (RewardReply.h), "InfiniteWave" (every milestone's claim record),
//          "DailyQuest", "Achievement"?; a chest reward is owed ("PendingChests") and opened
//          by "OpenInfiniteWaveChest".
//     ERR_CHECK_CONDITION (missing or mistyped member, no such row), ERR_NOT_AVAILABLE_YET (this
//     season's best wave below the row's `ConditionWave`), ERR_INFINITEWAVE_PAY_REWARD_BUY (pass
//     side without the reward pass), ERR_ALREADY_BUY (that side taken).
//   "OpenInfiniteWaveChest" {"chestId"}: opens one owed chest (OwedChestFunctions.h).
//   "BuyInfiniteWavePayReward" {} -> {"PayCash", "FreeCash", "InfiniteWaveRewardPay": 1}
//     ERR_ALREADY_BUY (owned), ERR_NOT_ENOUGH_GEM (`InfiniteWavePayRewardPrice`, free gems first).
//   "GetTodayInfiniteWaveReward" {} -> {"TodayInfiniteWaveClearCount": -1, "FreeCash",
//          "GetFreeCash", "GrowQuest"}: `TodayInfiniteWaveReward` + today's count in free gems.
//     ERR_NOT_AVAILABLE_YET (count 0, nothing cleared today), ERR_ALREADY_BUY (count -1, taken).
#pragma once

namespace server {

class BackendServer;

void RegisterInfiniteWaveFunctions(BackendServer& server);

}  // namespace server
