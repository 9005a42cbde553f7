/*
 * Counts the listed items down in a working copy of the player's item map and writes it back only
 * when the whole list has passed.
 */
#include "server/BattleItems.h"

#include <set>
#include <string>

#include "data/DataManager.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

std::optional<json> TakeBattleItems(PlayerStore& player, const std::vector<int>& items, ItemApplyType mode) {
    json held = UserDataJson(player, "StageItem");
    if (!held.is_object()) held = json::object();
    std::set<int> seen;
    for (int item : items) {
        if (!seen.insert(item).second) return std::nullopt;   // one of each kind per battle
        const ItemProto* row = DataManager::Items().Find(item);
        // A row marked StageAndReverse fits either mode.
        if (!row || (row->ApplyType != mode && row->ApplyType != ItemApplyType::StageAndReverse)) return std::nullopt;
        const std::string key = std::to_string(item);
        const int count = held.contains(key) && held[key].is_number_integer() ? held[key].get<int>() : 0;
        if (count <= 0) return std::nullopt;
        // The key stays when the last one is taken: {"5": 1} becomes {"5": 0}, which the count
        // check then refuses.
        held[key] = count - 1;
    }
    player.SetUserData("StageItem", held.dump());
    return held;
}

}  // namespace server
