/*
 * Rolls all the requested chests into one ChestRoll, grants it in a single step and counts the
 * result on the caller's QuestProgress. Rolling does not touch the player, so a bad row found
 * midway ends the call before anything is granted.
 */
#include "server/ChestOpening.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/ChestRoll.h"

namespace server {

std::optional<nlohmann::json> OpenChests(CloudContext& ctx, QuestProgress& progress, int chestId, int times) {
    return OpenChests(ctx, progress, std::map<int, int>{{chestId, times}});
}

std::optional<nlohmann::json> OpenChests(CloudContext& ctx, QuestProgress& progress, const std::map<int, int>& chests) {
    if (chests.empty()) return std::nullopt;
    ChestRoll roll;
    std::map<ChestType, int64_t> opened;
    // The map runs in ascending id, which fixes the order of the random draws and makes the lowest
    // id the one shown.
    for (const auto& [chestId, times] : chests) {
        const ChestProto* row = DataManager::Chests().Find(chestId);
        if (!row || times <= 0) {
            engine::Log::Error("Cloud function " + ctx.FunctionName() + ": no chest row " + std::to_string(chestId));
            return std::nullopt;
        }
        for (int i = 0; i < times; ++i) AddRoll(roll, RollChest(*row, ctx.Random()));
        // Summed by type, so two rows of the same type are counted together.
        opened[row->ChestType] += times;
    }
    // Must start at 0, because GrantChest adds to it.
    int newCards = 0;
    nlohmann::json chest = GrantChest(ctx.Player(), roll, &newCards);
    int64_t pieces = 0;
    for (const auto& [card, count] : roll.pieces) pieces += count;
    for (const auto& [type, count] : opened) progress.Count(ProgressEvent::ChestOpened, count, type);
    progress.Count(ProgressEvent::CardPiecesGained, pieces);
    progress.Count(ProgressEvent::GoldGained, roll.gold);
    // A new card may reach a card line; pieces, gold and gems change nothing the state quests read.
    if (newCards > 0) progress.JudgeStoredRecords();
    return chest;
}

}  // namespace server
