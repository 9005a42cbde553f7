// Today's daily summon as the player's user data "DailySummon" keeps it: {"DailySummon":
// {"freeChest": {chestId: taken}, "cards": {slot: {"id", "isBuy", "count"}}}} (DailyOffers.h rolls
// it). The store's calls read and write the inner offer through here.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "server/PlayerStore.h"

namespace server {

// The inner offer; an empty one ({"freeChest": {}, "cards": {}}) when absent or unreadable.
nlohmann::json LoadDailySummon(const PlayerStore& player);
void StoreDailySummon(PlayerStore& player, const nlohmann::json& summon);

// The offer's free chest: its id and taken flag; none when the offer names no chest.
struct FreeChestEntry {
    int chestId = 0;
    bool taken = false;
};
std::optional<FreeChestEntry> FreeChestOf(const nlohmann::json& summon);

}  // namespace server
