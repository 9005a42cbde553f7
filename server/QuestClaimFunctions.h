// The quest claims. Every amount comes from the quest rows and the stored records, judged by the
// quest-progress module (QuestProgress.h) within the call; a refusal writes nothing and a re-sent
// call id is answered from the reply cache. Rewards are granted by PlayerGrants (chests owed in
// "PendingChests", opened by the owed-chest functions) and counted for the quests.
//
// Daily quests (user data "DailyQuest": {"chestId", "info": [{"questId", "point"}], "totalPoint"}):
//   "GetDailyQuest" {"questId"} -> reward totals and what was given, "ResultGold", "ResultFreeCash",
//       "DailyQuest", "Achievement". The slot empties (questId -1) and "totalPoint" gains the row's
//       RewardPoint. ERR_CHECK_CONDITION: missing or mistyped id, not in today's list, point below
//       the row's Count.
//   "UpdateDailyQuest" {} -> {"FreeCash", "PayCash", "DailyQuest"}: DailyQuestUpdatePay gems, free
//       first, fill the first empty slot with a quest neither in the list nor claimed today.
//       ERR_QUEST_LIST_IS_FULL: no empty slot; ERR_NOT_ENOUGH_GEM; ERR_CHECK_CONDITION: no quest left.
//   "OpenDailyQuestChest" {} -> {"Chest", "DailyQuest", "Achievement", "GrowQuest"?}: opens today's
//       quest chest; "chestId" moves to the quest chest of the next higher QuestPoint, 0 after the
//       last. ERR_NOT_ENOUGH_POINT: "totalPoint" below its QuestPoint; ERR_CHECK_CONDITION: no chest.
// Growth quests ("GrowQuestData": {id: {"ID", "Point", "Clear"}}, "GrowQuestSpecialData": {day: taken}):
//   "GetGrowQuestItem" {"id"} -> reward members, "GrowQuest", "GrowQuestSpecialData", "SkinData"?.
//       ERR_CHECK_CONDITION: unknown id, its Day past "GrowQuestDay", not complete; ERR_ALREADY_BUY: taken.
//   "GetGrowQuestSpecialItem" {"day"} -> the same members, both bonus rewards of the day.
//       ERR_CHECK_CONDITION: unknown day, locked, a quest of the day not taken; ERR_ALREADY_BUY: taken.
// Achievements ("AchievementData": {id: {"ID", "Point", "Clear"}}):
//   "GetAchievementItem" {"clearID"} -> reward members, "Achievement", "SkinData"?; the rows this one
//       unlocks join the record, carrying its progress over. ERR_CHECK_CONDITION: not held, Point
//       below Count; ERR_ALREADY_BUY: taken.
#pragma once

namespace server {

class BackendServer;

void RegisterDailyQuestFunctions(BackendServer& server);
void RegisterGrowQuestFunctions(BackendServer& server);
void RegisterAchievementFunctions(BackendServer& server);

}  // namespace server
