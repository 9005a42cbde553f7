// The values state quests are judged by, read from a player's stored records: the furthest
// stage cleared on each difficulty, the cards in the decks, card and account levels and the
// shaman's upgrades. Part of the quest-progress module (QuestProgress.h).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/QuestRows.h"
#include "data/TableEnums.h"
#include "server/PlayerStore.h"

namespace server {

struct PlayerStandings {
    std::map<StageLevel, int> furthestStage;     // highest stage number cleared, by difficulty
    std::map<StageLevel, int> furthestReverse;
    std::set<int> cardsInDecks;
    std::map<int, int> cardLevels;        // owned card id -> level
    std::map<GradeType, std::vector<int>> levelsOfGrade;   // the same levels by grade, ascending
    int accountLevel = 1;
    int heartLevel = 0, attackerLevel = 0, tankerLevel = 0, helperLevel = 0;
    int ownedSkins = 0;

    static PlayerStandings Read(PlayerStore& player);
};

// A quest type's current value from the standings; none for a type that is counted, not judged.
std::optional<int64_t> StateValue(const PlayerStandings& standings, GrowQuestType type, int count);
std::optional<int64_t> StateValue(const PlayerStandings& standings, AchievementType type);

// The "Point" a growth quest must reach: 1 for a card-in-deck quest (its Count names the card),
// its Count otherwise.
int64_t GrowQuestTarget(const GrowQuestProto& row);

}  // namespace server
