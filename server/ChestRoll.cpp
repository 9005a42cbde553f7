/*
 * Draws what a chest holds, merges several draws and grants the sum to a player. Only GrantChest
 * writes to the player; RollChest and AddRoll work on plain values. All rolls advance the
 * generator passed in, so changing the order of the draws changes what a given seed yields.
 */
#include "server/ChestRoll.h"

#include <algorithm>
#include <vector>

#include "server/CardPool.h"
#include "server/PlayerGrants.h"

namespace server {

using nlohmann::json;

namespace {

// The two ends are decided without drawing a number. In between, a percent of 25 succeeds when the
// draw from 0 to 100 falls below 25.
bool Chance(float percent, SharedRandom& random) {
    if (percent >= 100) return true;
    if (percent <= 0) return false;
    return std::uniform_real_distribution<double>(0.0, 100.0)(random) < percent;
}

void DrawPieces(GradeType grade, int count, SharedRandom& random, std::map<int, int>& pieces) {
    if (count <= 0) return;
    const std::vector<int>& cards = CardsOfGrade(grade);
    // An empty list must stop here, as size() - 1 would wrap round to a huge index.
    if (cards.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, cards.size() - 1);
    // Each piece is drawn on its own, so cards can repeat: 3 pieces may give one card 2 and
    // another 1.
    for (int i = 0; i < count; ++i) pieces[cards[pick(random)]] += 1;
}

}  // namespace

ChestRoll RollChest(const ChestProto& row, SharedRandom& random) {
    ChestRoll roll;
    roll.chestId = row.ID;
    // The distribution needs low <= high, so swapped bounds are put in order and negative ones
    // raised to 0: 50 and 20 give 20 to 50.
    const int low = std::max(0, std::min(row.MinGold, row.MaxGold));
    const int high = std::max(0, std::max(row.MinGold, row.MaxGold));
    roll.gold = std::uniform_int_distribution<int>(low, high)(random);
    roll.gems = std::max(0, row.GemCount);
    DrawPieces(GradeType::Normal, row.NormalCardCount, random, roll.pieces);
    DrawPieces(GradeType::Rare, row.RareCardCount, random, roll.pieces);
    // The chance is drawn even for an empty grade, so one row always draws the same numbers.
    if (Chance(row.UniqueCardPercent, random)) DrawPieces(GradeType::Unique, row.UniqueCardCount, random, roll.pieces);
    if (Chance(row.LegendCardPercent, random)) DrawPieces(GradeType::Legend, row.LegendCardCount, random, roll.pieces);
    return roll;
}

void AddRoll(ChestRoll& into, const ChestRoll& roll) {
    // Id 0 marks a roll still empty; later rolls keep the first id.
    if (into.chestId == 0) into.chestId = roll.chestId;
    into.gold += roll.gold;
    into.gems += roll.gems;
    for (const auto& [card, count] : roll.pieces) into.pieces[card] += count;
}

json GrantChest(PlayerStore& player, const ChestRoll& roll, int* newCards) {
    GrantOutcome outcome;
    GrantReward(player, RewardItemType::Gold, 0, static_cast<int>(roll.gold), outcome);
    GrantReward(player, RewardItemType::Gem, 0, static_cast<int>(roll.gems), outcome);
    GrantCardPieces(player, roll.pieces, outcome);
    // Added, not assigned, so a caller can total several grants.
    if (newCards) *newCards += outcome.newCards;
    json getCards = json::object();
    // JSON object keys are strings, so the card ids are written as text.
    for (const auto& [card, count] : outcome.getCards) getCards[std::to_string(card)] = count;
    return {{"Id", roll.chestId},
            {"GetGold", outcome.getGold},
            {"GetFreeCash", outcome.getFreeCash},
            {"Gold", player.Currency("GO")},
            {"FreeCash", player.Currency("FC")},
            {"Cards", std::move(outcome.cards)},
            {"GetCards", std::move(getCards)},
            {"NewGetCardCount", UserDataInt(player, "NewGetCardCount", 0)}};
}

}  // namespace server
