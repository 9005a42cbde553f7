/*
 * Works out the values of quests that depend on what a player has rather than on what they did.
 * PlayerStandings::Read gathers the stored records into one snapshot, and the two StateValue
 * overloads derive a quest type's present value from it without going back to the store. An empty
 * result means the type isn't judged from state and its stored points must stay; 0 is a real
 * value. GrowQuestTarget gives the figure a growth quest's points are measured against.
 */
#include "server/QuestStates.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/StatFormulas.h"
#include "server/CardPool.h"
#include "server/PlayerGrants.h"
#include "server/SkinRecords.h"
#include "server/StageProgress.h"

namespace server {

using nlohmann::json;

namespace {

// The growth quests about these two cards name them by id.
constexpr int kJoyousSoulCard = 2000001;
constexpr int kCunningFoxCard = 2000009;

// A difficulty with no cleared stage counts as 0, so a quest about it can be judged from the
// start.
int Furthest(const std::map<StageLevel, int>& furthest, StageLevel level) {
    auto it = furthest.find(level);
    return it == furthest.end() ? 0 : it->second;
}

// Levels below 1 mean no upgrade and aren't looked up; callers turn a null step into a bonus of 0.
const ShamanUpgradeProto* UpgradeStep(int level) {
    return level >= 1 ? DataManager::ShamanUpgrades().Find(level) : nullptr;
}

// Needs the levels sorted ascending, as Read leaves them: for 3, 5, 5, 9 and level 5, lower_bound
// stops at the first 5, so 4 - 1 = 3 cards count.
int64_t CardsAtLevel(const PlayerStandings& s, GradeType grade, int level) {
    auto it = s.levelsOfGrade.find(grade);
    if (it == s.levelsOfGrade.end()) return 0;
    const std::vector<int>& levels = it->second;
    return levels.end() - std::lower_bound(levels.begin(), levels.end(), level);
}

// A record read in place (the call's parsed copy, not copied again); null when absent.
const json& InPlace(const std::shared_ptr<const json>& parsed) {
    // Static, so the returned reference stays valid; being null, it fails the callers' is_object
    // checks.
    static const json kNone;
    return parsed ? *parsed : kNone;
}

int CardLevel(const PlayerStandings& s, int card) {
    auto it = s.cardLevels.find(card);
    return it == s.cardLevels.end() ? 0 : it->second;
}

}  // namespace

PlayerStandings PlayerStandings::Read(PlayerStore& player) {
    PlayerStandings s;
    s.furthestStage = FurthestClearedStages(InPlace(player.UserDataParsed("CurrentStageList")));
    s.furthestReverse = FurthestClearedStages(InPlace(player.UserDataParsed("CurrentReverseList")));
    const auto decks = player.UserDataParsed("Deck");
    // The is_object check also guards the pointer: a null one yields kNone, so `decks->` is
    // reached only with a parsed object. `decks` itself keeps that copy alive during the loop.
    if (InPlace(decks).is_object())
        for (const auto& [index, deck] : decks->items())
            if (deck.is_array())
                for (const auto& id : deck)
                    if (id.is_number_integer() && id.get<int>() != 0) s.cardsInDecks.insert(id.get<int>());
    // Levels are keyed by the card's own "Id", not by the map's key; a card without one is
    // skipped, and a repeated id keeps the last level read.
    const auto cards = player.UserDataParsed("CardData");
    if (InPlace(cards).is_object())
        for (const auto& [key, card] : cards->items())
            if (card.is_object() && card.value("Id", 0) != 0) s.cardLevels[card.value("Id", 0)] = card.value("Level", 0);
    for (const auto& [card, level] : s.cardLevels)
        if (auto grade = GradeOfCard(card)) s.levelsOfGrade[*grade].push_back(level);
    // CardsAtLevel's binary search depends on this order.
    for (auto& [grade, levels] : s.levelsOfGrade) std::sort(levels.begin(), levels.end());
    s.accountLevel = static_cast<int>(player.Statistic("PlayerLevel").value_or(1));
    const auto upgrades = player.UserDataParsed("ShamanUpgradeData");
    if (InPlace(upgrades).is_object()) {
        s.heartLevel = upgrades->value("Heart", 0);
        s.attackerLevel = upgrades->value("Attacker", 0);
        s.tankerLevel = upgrades->value("Tanker", 0);
        s.helperLevel = upgrades->value("Helper", 0);
    }
    s.ownedSkins = static_cast<int>(StoredSkins(player).size());
    return s;
}

std::optional<int64_t> StateValue(const PlayerStandings& s, GrowQuestType type, int count) {
    switch (type) {
        case GrowQuestType::StageEasyClear: return Furthest(s.furthestStage, StageLevel::Easy);
        case GrowQuestType::StageNormalClear: return Furthest(s.furthestStage, StageLevel::Normal);
        case GrowQuestType::ReverseEasyClear: return Furthest(s.furthestReverse, StageLevel::Easy);
        // Here `count` is a card id, not an amount: the value is 1 when any deck holds that card.
        case GrowQuestType::UseCardInDeck: return s.cardsInDecks.count(count) ? 1 : 0;
        case GrowQuestType::Summon_JoyousSoul_Level: return CardLevel(s, kJoyousSoulCard);
        case GrowQuestType::Summon_CunningFox_Level: return CardLevel(s, kCunningFoxCard);
        case GrowQuestType::Shaman_HP: {
            // Only the upgrade's own bonus, not the full hit points that the ShamanHp achievement
            // uses.
            const ShamanUpgradeProto* step = UpgradeStep(s.heartLevel);
            return step ? step->BuffHp : 0;
        }
        case GrowQuestType::Bonus_Attack: {
            const ShamanUpgradeProto* step = UpgradeStep(s.attackerLevel);
            // The cast drops any fraction, so a bonus of 7.9 would count as 7.
            return step ? static_cast<int64_t>(step->BuffAttacker) : 0;
        }
        default: return std::nullopt;
    }
}

std::optional<int64_t> StateValue(const PlayerStandings& s, AchievementType type) {
    const int value = static_cast<int>(type);
    // The card-level lines, in type order: the grade and the level each asks for.
    static constexpr struct {
        GradeType grade;
        int level;
    } kCardLines[] = {{GradeType::Normal, 5},  {GradeType::Normal, 10}, {GradeType::Normal, 15}, {GradeType::Normal, 20},
                      {GradeType::Normal, 25}, {GradeType::Rare, 7},    {GradeType::Rare, 12},   {GradeType::Rare, 17},
                      {GradeType::Rare, 22},   {GradeType::Rare, 27},   {GradeType::Unique, 10}, {GradeType::Unique, 15},
                      {GradeType::Unique, 20}, {GradeType::Unique, 25}, {GradeType::Legend, 12}, {GradeType::Legend, 17},
                      {GradeType::Legend, 22}, {GradeType::Legend, 27}};
    // The enumerators from NormalCard_LV_5 to LegendCard_LV_27 must be consecutive and in the
    // table's order, as the offset is the index: offset 6 picks Rare 12, and the value is the
    // number of Rare cards at level 12 or above.
    const int first = static_cast<int>(AchievementType::NormalCard_LV_5);
    const int last = static_cast<int>(AchievementType::LegendCard_LV_27);
    if (value >= first && value <= last) {
        const auto& line = kCardLines[value - first];
        return CardsAtLevel(s, line.grade, line.level);
    }
    switch (type) {
        case AchievementType::StageEasyClear: return Furthest(s.furthestStage, StageLevel::Easy);
        case AchievementType::StageNormalClear: return Furthest(s.furthestStage, StageLevel::Normal);
        case AchievementType::StageHardClear: return Furthest(s.furthestStage, StageLevel::Hard);
        case AchievementType::ReverseEasyClear: return Furthest(s.furthestReverse, StageLevel::Easy);
        case AchievementType::ReverseNormalClear: return Furthest(s.furthestReverse, StageLevel::Normal);
        case AchievementType::ReverseHardClear: return Furthest(s.furthestReverse, StageLevel::Hard);
        case AchievementType::ShamanLevel: return s.accountLevel;
        case AchievementType::ShamanHp: {
            // The battle's own rule (StatusHelper::GetShamanHpStats), skins included.
            const StatProto* stat = DataManager::Stats().Find(s.accountLevel);
            // Without a row for the account level the base is 0, while skins and the heart level
            // are still passed in.
            return StatFormulas::ShamanHp(stat ? stat->Hp : 0, s.ownedSkins, s.heartLevel, DataManager::ShamanUpgrades());
        }
        case AchievementType::BonusAttack: {
            const ShamanUpgradeProto* step = UpgradeStep(s.attackerLevel);
            return step ? static_cast<int64_t>(step->BuffAttacker) : 0;
        }
        case AchievementType::BonusTanker: {
            const ShamanUpgradeProto* step = UpgradeStep(s.tankerLevel);
            return step ? static_cast<int64_t>(step->BuffTancker) : 0;
        }
        case AchievementType::BonusHelper: {
            const ShamanUpgradeProto* step = UpgradeStep(s.helperLevel);
            return step ? static_cast<int64_t>(step->BuffHelper) : 0;
        }
        default: return std::nullopt;
    }
}

// Matches StateValue's 1 for a card in a deck; with Count as the target, the quest would need as
// many points as the card's id.
int64_t GrowQuestTarget(const GrowQuestProto& row) {
    return row.QuestType == GrowQuestType::UseCardInDeck ? 1 : row.Count;
}

}  // namespace server
