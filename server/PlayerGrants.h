// Grants of cards and table rewards to a player, written straight into the player's stored
// records. The amounts always come from the tables; callers pass rows, never client values.
#pragma once
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "data/TableEnums.h"
#include "server/PlayerStore.h"

namespace server {

// A new card record at its table stats: {"Damage", "CardPiece", "Hp", "Level", "Id"}; null
// for an id that is neither an animal nor a skill row (the animal row wins when both exist).
nlohmann::json NewCardRecord(int cardId, int cardPieces = 0);

// What one or more grants gave, in the members a reward answer carries.
struct GrantOutcome {
    int64_t getGold = 0, getFreeCash = 0, getHeart = 0, getBead = 0;
    std::map<int, int> getCards;          // card id -> pieces
    nlohmann::json cards = nlohmann::json::object();   // card id -> the card's new record
    std::map<int, int> chests;            // chest id -> count, owed to the player
    int newSkins = 0;                     // skins the player did not own before
    int newCards = 0;                     // cards the player did not own before
};

// Gives `count` of a reward row's item. Chests are only recorded as owed (user data
// "PendingChests"); the chest is rolled when the player opens it. Unknown kinds give nothing.
void GrantReward(PlayerStore& player, RewardItemType type, int itemId, int count, GrantOutcome& outcome);

// Adds pieces to an owned card, or adds the card (counting it as newly collected).
void GrantCardPieces(PlayerStore& player, int cardId, int pieces, GrantOutcome& outcome);
// The same for several cards (card id -> pieces) in one write of the card records.
void GrantCardPieces(PlayerStore& player, const std::map<int, int>& pieces, GrantOutcome& outcome);

// Reads a user-data value as JSON; `fallback` when absent or unreadable.
nlohmann::json UserDataJson(const PlayerStore& player, std::string_view key,
                            nlohmann::json fallback = nlohmann::json::object());
// Reads a user-data value as a whole number; `fallback` when absent or unreadable.
int64_t UserDataInt(const PlayerStore& player, std::string_view key, int64_t fallback);

}  // namespace server
