// Battle items taken into a stage or reverse battle (user data "StageItem": {item id: count}).
#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/TableEnums.h"
#include "server/PlayerStore.h"

namespace server {

// Takes one of each listed item: each must be an item row usable in `mode` (Stage or Reverse),
// held, and listed once. Answers the items left, or none (nothing written) when one cannot be taken.
std::optional<nlohmann::json> TakeBattleItems(PlayerStore& player, const std::vector<int>& items, ItemApplyType mode);

}  // namespace server
