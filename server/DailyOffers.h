// What a player is offered afresh each backend day: today's quests and the daily card shop,
// rolled from the tables with the backend's generator.
#pragma once

#include <nlohmann/json.hpp>

#include "data/TableEnums.h"
#include "server/SharedRandom.h"

namespace server {

inline constexpr int kDailyQuestCount = 5;
inline constexpr int kDailySummonCardCount = 6;

// The chest that today's quest points open first: the quest chest with the fewest points
// needed (0 when the tables have none).
int FirstDailyQuestChest();

// {"chestId", "info": [{"questId", "point": 0}], "totalPoint": 0, "freeUpdate": 0}: distinct
// quests in table order.
nlohmann::json RollDailyQuest(SharedRandom& random);

// {"freeChest": {chestId: false}, "cards": {slot: {"id", "isBuy": false, "count"}}}: distinct
// cards, pieces by grade; the free chest is the store's free row's chest.
nlohmann::json RollDailySummon(SharedRandom& random);

// Pieces offered of one daily-summon card, by grade.
int DailySummonPieces(GradeType grade);

}  // namespace server
