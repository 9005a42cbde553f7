// The backend's stage and reverse battle ends. An end needs the open battle of its mode and row
// (OpenBattle.h), closes it and settles the result; everything granted comes from the tables and
// the backend's generator, never from the body, which only reports the outcome.
//
//   "EndBattle" {"stageId": n, "clear": bool, "starCount": n}
//   "EndReverseBattle" {"reverseId": n, "clear": bool, "starCount": n}
//       -> {"GetGold", "GetFreeCash", "GetHeart", "GetCards", "Cards", "Chests", "GetTalismanCount",
//           "TalismanCount", "Gold", "FreeCash", "Heart", "Stages" (the whole stage, or reverse,
//           record map), "FailGift", "FirstFail", "IsLevelUp", "Exp", "Level", "NewGetCardCount",
//           and "DailyQuest", "Achievement", "GrowQuest" when the battle moved them}
//   A clear (starCount 1-3): gold drawn in the stage row's [GetGoldMin, GetGoldMax], the row's
//   `GetExp` with level-ups, the first-clear reward on the first clear only, the reward group's
//   drops; chests among them are the result's chests, opened by one opening of the result popup.
//   Talismans: the rise of the row's best stars. A clear further than the difficulty's furthest
//   raises its ranking statistic (StageRankings.h). A loss (starCount 0) counts a try; after
//   `FailGiftChestCondition` losses in a row a fail offer opens ("FailGift", hidden-store entry
//   "Stage" or "Reverse" for a day); "FirstFail" while the first-fail chest is not yet taken
//   (stages only).
//   Refusals, nothing written: ERR_CHECK_CONDITION (no open battle of this mode and row, so also a
//   second end; stars out of range; a mistyped body; a table row missing, logged). The game takes
//   every refusal of an end as final.
#pragma once

namespace server {

class BackendServer;

void RegisterStageEndFunctions(BackendServer& server);

}  // namespace server
