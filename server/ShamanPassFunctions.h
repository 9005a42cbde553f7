// Season-pass step rewards (user data "ShamanPassInfo": {step id: {"id", "progress",
// "isNormalBuy", "isPassBuy"}}, one record per shamanpass row). The current step is the first
// one, in table order, whose free reward is not taken; a step's rewards are ready once its
// progress reaches the row's Count. The paid side needs the pass (statistic "ShamanPass" 1).
// The steps' progress is counted by the quest-progress module (QuestProgress.h).
//
//   "GetShamanPassItem" {"passId": n, "isPass": b}
//       free side (isPass false): the current step only; paid side: any step up to the current.
//       -> the reward members (RewardReply.h), "ShamanPass" (the record), "DailyQuest",
//          "Achievement", "SkinData" for a skin. Chests are owed, opened by "OpenShamanPassChest".
// Refusals (nothing written): ERR_CHECK_CONDITION (no such step, not ready, a free side that is not
// the current step, a paid step past it, a mistyped body), ERR_ALREADY_BUY (that side taken),
// ERR_SHAMANPASS_BUY (the paid side without the pass).
#pragma once

namespace server {

class BackendServer;

void RegisterShamanPassFunctions(BackendServer& server);

}  // namespace server
