// The one chest roll of the game. Every call that opens a chest (the battle results, owed
// chests, and later the lobby's, the store's, the pass's and the quests') rolls it here from the
// chest row and the backend's seeded generator, and grants what came out through PlayerGrants.
//
//   const ChestProto* row = DataManager::Chests().Find(chestId);
//   ChestRoll roll = RollChest(*row, ctx.Random());     // what is inside; writes nothing
//   nlohmann::json chest = GrantChest(ctx.Player(), roll);   // grants it: the answer's "Chest"
//
// Most callers use OpenChests (ChestOpening.h), which also counts the opening for the quests.
#pragma once
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "data/StoreRows.h"
#include "server/PlayerStore.h"
#include "server/SharedRandom.h"

namespace server {

struct ChestRoll {
    int chestId = 0;                 // the row shown for the roll (the first when several are added)
    int64_t gold = 0;
    int64_t gems = 0;
    std::map<int, int> pieces;       // card id -> pieces
};

// Gold uniform in [MinGold, MaxGold]; the row's gems; the Normal and Rare pieces always, the
// Unique and Legend pieces each with their percent chance (100 = always). Each piece of a grade
// goes to a card of that grade drawn uniformly (CardPool.h); a grade without cards gives none.
ChestRoll RollChest(const ChestProto& row, SharedRandom& random);

// Several chests opened at once are shown as one: amounts and pieces add up.
void AddRoll(ChestRoll& into, const ChestRoll& roll);

// Grants the roll and answers the chest record the client reads ("Chest"):
// {"Id", "GetGold", "GetFreeCash", "Gold", "FreeCash" (totals after), "Cards" (new records of the
// cards given), "GetCards" (pieces), "NewGetCardCount"}. A card first collected raises
// "NewGetCardCount"; `newCards`, when given, is raised by the cards first collected.
nlohmann::json GrantChest(PlayerStore& player, const ChestRoll& roll, int* newCards = nullptr);

}  // namespace server
