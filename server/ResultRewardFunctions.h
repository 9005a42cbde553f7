// The backend's battle-result rewards: the reward double, the result chests and the first-fail
// chest. Each acts only against the settled result of the player's last battle
// (OpenBattle.h), never on amounts the client sends.
//
//   "GetRewardDouble" {"getGold", "getFreeCash", "getHeart", "getCards"}   (the body is not read)
//       -> {"GetGold", "Gold", "GetFreeCash", "FreeCash", "GetHeart", "Heart", "GetCards", "Cards",
//           "NewGetCardCount", "Achievement"}
//       The last result must be a cleared stage or reverse battle not yet doubled: its recorded
//       gold, gems, hearts and cards are granted once more, and one more chest opening is added
//       when it had chests.
//   "OpenStageChest" {"stageId"} / "OpenReverseChest" {"reverseId"} /
//   "OpenDailyDungeonChest" {"dailyDungeonId"}
//       -> {"Chest", "DailyQuest", "Achievement"}
//       Only with an opening left on the last result of that mode and id (a dungeon's only after a
//       clear whose reward is a chest); each call uses one and opens the result's chests.
//   "OpenFirstFailChest" {} -> {"Chest", "DailyQuest", "Achievement"}
//       Once per account ("IsFirstFail"), after a lost stage; the chest is the first of the
//       settings' `SuccessiveFailRewardIds`.
//   Refusals, nothing written: ERR_CHECK_CONDITION.
#pragma once

namespace server {

class BackendServer;

void RegisterResultRewardFunctions(BackendServer& server);

}  // namespace server
