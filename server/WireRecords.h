// The JSON forms of stored records as the standard calls send them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/Leaderboards.h"
#include "server/PlayerStore.h"
#include "server/Recharge.h"

namespace server::wire {

nlohmann::json Item(const InventoryItem& item);
nlohmann::json Items(const std::vector<InventoryItem>& items);
nlohmann::json RechargeTimes(const std::map<std::string, RechargeState>& states);
nlohmann::json AccountInfo(const Account& account, const std::vector<Identity>& identities);
nlohmann::json Leaderboard(const LeaderboardPage& page);

}  // namespace server::wire
