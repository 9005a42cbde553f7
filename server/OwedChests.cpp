#include "server/OwedChests.h"

#include <string>

#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

std::map<int, int> OwedChests(const PlayerStore& player) {
    std::map<int, int> owed;
    json pending = UserDataJson(player, "PendingChests");
    if (!pending.is_object()) return owed;
    for (const auto& [key, count] : pending.items()) {
        if (!count.is_number_integer() || count.get<int64_t>() <= 0) continue;
        try {
            size_t used = 0;
            int id = std::stoi(key, &used);
            if (used == key.size()) owed[id] = count.get<int>();
        } catch (const std::exception&) {
            // a key that is no chest id owes nothing
        }
    }
    return owed;
}

bool TakeOwedChest(PlayerStore& player, int chestId) {
    std::map<int, int> owed = OwedChests(player);
    auto it = owed.find(chestId);
    if (it == owed.end()) return false;
    if (--it->second == 0) owed.erase(it);
    json pending = json::object();
    for (const auto& [id, count] : owed) pending[std::to_string(id)] = count;
    player.SetUserData("PendingChests", pending.dump());
    return true;
}

}  // namespace server
