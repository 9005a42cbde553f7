/*
 * Reads and reduces the player's record of owed chests, which is one count for each chest id.
 */
#include "server/OwedChests.h"

#include "server/IntMaps.h"
#include "server/PlayerGrants.h"

namespace server {

std::map<int, int> OwedChests(const PlayerStore& player) {
    std::map<int, int> owed = IntMapFrom(UserDataJson(player, "PendingChests"));
    std::erase_if(owed, [](const auto& entry) { return entry.second <= 0; });
    return owed;
}

bool TakeOwedChest(PlayerStore& player, int chestId) {
    std::map<int, int> owed = OwedChests(player);
    auto it = owed.find(chestId);
    if (it == owed.end()) return false;
    // The last chest removes its entry: {7: 2} becomes {7: 1}, then an empty map.
    if (--it->second == 0) owed.erase(it);
    player.SetUserData("PendingChests", IntMapJson(owed).dump());
    return true;
}

}  // namespace server
