// Opening chests inside a call: the chest roll of ChestRoll.h for `times` chests of one row,
// granted as one, with the opening counted for the quests. The chest functions of every
// subsystem open their chests through here.
//
//   QuestProgress progress(ctx.Player());
//   auto chest = OpenChests(ctx, progress, chestId);
//   if (!chest) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);   // no such row
//   reply["Chest"] = *chest;
#pragma once
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/CloudFunctions.h"
#include "server/QuestProgress.h"

namespace server {

// The answer's "Chest" record; none (logged, nothing written) when the chest row is missing or
// `times` is not positive. The chests opened and what they gave are counted on `progress`.
std::optional<nlohmann::json> OpenChests(CloudContext& ctx, QuestProgress& progress, int chestId, int times = 1);
// Several rows at once (chest id -> count), shown as one chest of the first id.
std::optional<nlohmann::json> OpenChests(CloudContext& ctx, QuestProgress& progress, const std::map<int, int>& chests);

}  // namespace server
