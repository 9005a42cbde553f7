// Card upgrades and the collection reward.
//
//   "Upgrade" {"cardId", "count"} -> {"Card", "Gold", "Exp", "Level", "DailyQuest", "IsLevelUp",
//   "Achievement"?, "GrowQuest"? (when a quest moved)}
//   The card must be held (ERR_MISSING_CARD); count is a whole number from 0 to CardMaxLevel minus
//   the card's level (ERR_CHECK_CONDITION, also for a missing or mistyped field). The steps are
//   taken one by one from the stored card: each needs its upgrade row, with a need of at least one
//   piece (ERR_CANT_UPGRADE_CARD), its pieces (ERR_LACK_CARD_COUNT) and its gold after the stored
//   skins' discount (ERR_NOT_ENOUGH_GOLD, data/UpgradeGold.h). All steps or none. Each step adds
//   its row's GetExp to the account and counts once for the "Upgrade" daily quests. Count 0
//   answers the stored state.
//
//   "NewGetCardReward" {} -> {"FreeCash", "NewGetCardCount"}
//   The stored new-card count must reach CardGainCondition, itself above 0
//   (ERR_NOT_ENOUGH_POINT); CardGainReward free gems are given and the count drops by the
//   condition.
#pragma once

namespace server {

class BackendServer;

void RegisterCardFunctions(BackendServer& server);

}  // namespace server
