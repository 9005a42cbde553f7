/*
 * Rolls a player's daily quests and daily card shop from the data tables. Each roll gathers the
 * eligible ids, draws a distinct handful with the caller's generator and wraps them in the JSON
 * record to be stored. Nothing is saved here, and the same generator state and tables give the
 * same offer.
 */
#include "server/DailyOffers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataManager.h"

namespace server {

using nlohmann::json;

namespace {
// `count` distinct entries of `ids`, kept in their given order.
std::vector<int> PickDistinct(std::vector<int> ids, int count, SharedRandom& random) {
    std::vector<int> picked;
    // With fewer ids than `count`, std::sample returns them all: 3 ids and a count of 5 give 3.
    std::sample(ids.begin(), ids.end(), std::back_inserter(picked), count, random);
    return picked;
}
}  // namespace

// The strict comparison keeps the first chest in table order when two need equally few points.
int FirstDailyQuestChest() {
    const ChestProto* best = nullptr;
    for (const auto& [id, chest] : DataManager::Chests())
        if (chest.QuestPoint > 0 && (!best || chest.QuestPoint < best->QuestPoint)) best = &chest;
    return best ? best->ID : 0;
}

json RollDailyQuest(SharedRandom& random) {
    std::vector<int> ids;
    for (const auto& [id, row] : DataManager::DailyQuests()) ids.push_back(id);
    json info = json::array();
    for (int id : PickDistinct(ids, kDailyQuestCount, random)) info.push_back({{"questId", id}, {"point", 0}});
    return {{"chestId", FirstDailyQuestChest()}, {"info", info}, {"totalPoint", 0}, {"freeUpdate", 0}};
}

int DailySummonPieces(GradeType grade) {
    switch (grade) {
        case GradeType::Normal: return 10;
        case GradeType::Rare: return 5;
        case GradeType::Unique: return 2;
        case GradeType::Legend: return 1;
    }
    return 1;
}

json RollDailySummon(SharedRandom& random) {
    std::vector<int> ids;
    for (const auto& [id, row] : DataManager::Animals())
        if (row.DisplayType == DisplayType::Show) ids.push_back(id);
    // An id found in both tables must enter the pool only once, or it could be drawn twice. A
    // skill sharing its id with a hidden animal therefore stays out as well.
    for (const auto& [id, row] : DataManager::Skills())
        if (row.UseType == SkillUseType::Card && !DataManager::Animals().Contains(id)) ids.push_back(id);
    json cards = json::object();
    int slot = 1;
    for (int id : PickDistinct(ids, kDailySummonCardCount, random)) {
        GradeType grade = GradeType::Normal;
        if (const AnimalProto* animal = DataManager::Animals().Find(id)) grade = animal->GradeType;
        else if (const SkillProto* skill = DataManager::Skills().Find(id)) grade = skill->GradeType;
        cards[std::to_string(slot++)] = {{"id", id}, {"isBuy", false}, {"count", DailySummonPieces(grade)}};
    }
    json freeChest = json::object();
    for (const auto& [id, store] : DataManager::Stores())
        if (store.SellType == SellType::Free && store.ChestID != 0) {
            // The value false means not taken yet. Stopping at the first match keeps at most one
            // chest in the map, which stays empty when no free row has a chest.
            freeChest[std::to_string(store.ChestID)] = false;
            break;
        }
    return {{"freeChest", freeChest}, {"cards", cards}};
}

}  // namespace server
