// What another player shows as a versus opponent: only the versus part of their records (their
// versus deck, that deck's cards, skins, shaman upgrades and the statistics "PVP", "PVPDeck",
// "PlayerLevel"), never the rest of their data.
#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/PlayerStore.h"

namespace server {

struct PvpProfile {
    std::vector<int> deck;                             // the versus deck, as stored
    nlohmann::json cards = nlohmann::json::object();   // the owned cards of that deck
    nlohmann::json skins = nlohmann::json::object();   // "SkinID"
    nlohmann::json shamanUpgrades = nlohmann::json::object();
    int64_t points = 0, deckIndex = 0, level = 1;
    // Stored keys whose text is not a JSON object: left out of the answer rather than sent empty.
    std::set<std::string> unreadable;

    static PvpProfile Read(PlayerStore& player);
    // The "GetEnemyUserData" answer: {"UserData": {key: JSON text}, "Statistics": {name: value}};
    // an unreadable key is missing ("CardData" too when the deck is).
    nlohmann::json Answer() const;
    // The figure the player shows: the last selected skin colour in id order (the client's rule),
    // "<skin resource>_S<colour>".
    std::string SkinName() const;
};

}  // namespace server
