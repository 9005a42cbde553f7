/*
 * Both checks only read the model and the tables and keep no state, so a badge is as fresh as its
 * last call.
 */
#include "lobby/LobbyBadges.h"

#include "backend/UserManager.h"
#include "data/DataManager.h"

namespace LobbyBadges {

bool Store(const UserManager& model) {
    for (const auto& [id, row] : DataManager::Accrues()) {
        if (row.Condition > model.AccruePay) continue;
        // A reached reward without an entry here does not light the badge; only a stored false
        // counts as untaken.
        auto taken = model.AccrueDatas.find(row.ID);
        if (taken != model.AccrueDatas.end() && !taken->second) return true;
    }
    if (!model.DailySummon) return false;
    const auto& free = model.DailySummon->FreeChest;
    // An empty map counts as an untaken chest.
    return free.empty() || !free.begin()->second;
}

bool Challenge(const UserManager& model) {
    return model.Level >= DataManager::GameSettings().DailyDungeonOpenLevel && model.DailyDungeonPlayCount > 0;
}

}  // namespace LobbyBadges
