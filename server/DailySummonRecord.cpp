/*
 * Reads and writes the daily summon in the player's user data, hiding the outer "DailySummon"
 * wrapper from callers. Loading repairs missing or malformed parts, so callers can index
 * "freeChest" and "cards" as objects without checking.
 */
#include "server/DailySummonRecord.h"

#include <string>

#include "server/IntMaps.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

json LoadDailySummon(const PlayerStore& player) {
    json stored = UserDataJson(player, "DailySummon");
    json summon = stored.is_object() ? stored.value("DailySummon", json::object()) : json::object();
    if (!summon.is_object()) summon = json::object();
    // Each part is repaired by itself, so a damaged card list doesn't lose the free chest's taken
    // flag.
    if (!summon.contains("freeChest") || !summon["freeChest"].is_object()) summon["freeChest"] = json::object();
    if (!summon.contains("cards") || !summon["cards"].is_object()) summon["cards"] = json::object();
    return summon;
}

void StoreDailySummon(PlayerStore& player, const json& summon) {
    player.SetUserData("DailySummon", json{{"DailySummon", summon}}.dump());
}

std::optional<FreeChestEntry> FreeChestOf(const json& summon) {
    if (!summon.is_object()) return std::nullopt;
    // The named copy keeps the object alive while items() iterates over it.
    const json chests = summon.value("freeChest", json::object());
    if (!chests.is_object()) return std::nullopt;
    for (const auto& [key, taken] : chests.items()) {
        auto id = IntKey(key);
        // An unusable entry is skipped, and the search goes on to the next key.
        if (!id || !taken.is_boolean()) continue;
        return FreeChestEntry{*id, taken.get<bool>()};
    }
    return std::nullopt;
}

}  // namespace server
