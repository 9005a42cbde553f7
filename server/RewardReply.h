// The reward members a reply carries after table rewards were granted: the totals of every
// currency a reward may touch, what each grant gave, the cards' new records, the chests now owed
// and the collection counter. Callers add their own members (quests, records) on top.
#pragma once
#include <nlohmann/json.hpp>

#include "server/PlayerGrants.h"

namespace server {

// {"FreeCash", "GetFreeCash", "Gold", "GetGold", "Heart", "GetHeart", "UpgradeBead", "GetBead",
//  "GetCards", "Cards", "GetChest", "NewGetCardCount"}.
nlohmann::json RewardReply(PlayerStore& player, const GrantOutcome& outcome);

}  // namespace server
