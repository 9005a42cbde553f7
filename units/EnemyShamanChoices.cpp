// The opponent AI's choices: the weighted draw, what to summon and where, which skill card and
// where, and which animal to raise. The opponent's cards are walked in the record's order (card id
// ascending); every draw comes from the battle's seeded generator.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/EnemyStatusHelper.h"
#include "battle/TileMapManager.h"
#include "data/DataManager.h"
#include "engine/Random.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyMonsterManager.h"
#include "units/EnemyShamanController.h"
#include "units/PVPEnemyAnimalController.h"

namespace {
// Null when no battle manager exists; Draw and Shuffle then fall back on the engine's global
// generator, whose draws do not come from the battle's seed.
engine::RandomGenerator* BattleRandom() {
    auto* battle = BattleManager::Instance.Get();
    return battle ? &battle->Random() : nullptr;
}

// max has to stay exclusive: the choices below pass a list's size as max and use the result
// directly as an index into it.
int Draw(int min, int max) {
    auto* random = BattleRandom();
    return random ? random->Range(min, max) : engine::Random::Range(min, max);
}

// Steps along x plus steps along y, with z ignored: (-2,3) to (1,4) is 3 + 1 = 4.
int Distance(engine::Vector3Int a, engine::Vector3Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

bool InDeck(const std::vector<int>& deck, int id) { return std::find(deck.begin(), deck.end(), id) != deck.end(); }
}  // namespace

// With weights 10, 80, 10 the running sums are 10, 90, 100: a roll of 10 gives index 0, 11 and 90
// give index 1, and 91 gives index 2.
int EnemyShamanController::PickByRoll(std::span<const int> totalPercent, int roll) {
    int sum = 0;
    for (std::size_t i = 0; i < totalPercent.size(); ++i) {
        sum += totalPercent[i];
        if (sum >= roll) return static_cast<int>(i);
    }
    // Reached when the weights are empty or sum to less than the roll: 20, 30, 10 with a roll of
    // 75 ends here.
    return 0;
}

// Each call uses up one draw, so adding, dropping or reordering calls changes all that follows in
// a battle replayed from its seed.
int EnemyShamanController::GetActionIndex(std::span<const int> totalPercent) { return PickByRoll(totalPercent, Draw(0, 100)); }

template <std::size_t N>
void EnemyShamanController::Shuffle(std::array<engine::Vector3Int, N>& cells) {
    std::array<std::pair<uint32_t, engine::Vector3Int>, N> keyed;
    auto* random = BattleRandom();
    for (std::size_t i = 0; i < N; ++i) {
        // One draw per cell, so a shuffle advances the generator by N; the shift keeps the high
        // bits of the draw.
        uint32_t key = random ? static_cast<uint32_t>(random->Next() >> 33) : static_cast<uint32_t>(engine::Random::Range(0, INT32_MAX));
        keyed[i] = {key, cells[i]};
    }
    // Only the keys are compared. Equal keys leave their cells in the previous order, so the same
    // draws give the same arrangement with any standard library.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < N; ++i) cells[i] = keyed[i].second;
}
// The template's body is in this file while the calls are in EnemyShamanAI.cpp, so each array size
// in use needs its instantiation here; a new size without one fails to link.
template void EnemyShamanController::Shuffle<5>(std::array<engine::Vector3Int, 5>&);
template void EnemyShamanController::Shuffle<2>(std::array<engine::Vector3Int, 2>&);

// The result points into userData and is good only while that record's Decks stay unchanged.
const std::vector<int>* EnemyShamanController::Deck(const EnemyUserData& userData) {
    auto deck = userData.Decks.find(userData.PvPDeckIndex);
    if (deck == userData.Decks.end()) {
        LogOnce("the opponent has no deck " + std::to_string(userData.PvPDeckIndex) + "; it plays no card");
        return nullptr;
    }
    // Only reports: the ids stay in the deck. They drop out later because the choices walk HasCard
    // and test each held card against the deck. An id of 0 is passed over silently.
    for (int id : deck->second)
        if (id != 0 && !userData.HasCard.count(id))
            LogOnce("the opponent's deck names card " + std::to_string(id) + ", which it does not hold; skipped");
    return &deck->second;
}

// ---- cells ------------------------------------------------------------------------------------------

bool EnemyShamanController::IsFree(engine::Vector3Int cell, const std::vector<engine::Vector3Int>& taken) const {
    // Without a board no cell is free, so the fixed cells yield nothing.
    auto* map = TileMapManager::Instance.Get();
    // A cell off the opponent's board counts as taken.
    if (!map || !map->Dic_EnemyTiles().Find(cell)) return false;
    return std::find(taken.begin(), taken.end(), cell) == taken.end();
}

// The array's order is the priority, which is why shuffling the Attacker cells beforehand varies
// where Attackers appear.
std::optional<engine::Vector3Int> EnemyShamanController::FirstFree(const engine::Vector3Int* cells, std::size_t count,
                                                                   const std::vector<engine::Vector3Int>& taken) const {
    for (std::size_t i = 0; i < count; ++i)
        if (IsFree(cells[i], taken)) return cells[i];
    return std::nullopt;
}

// ---- summon -----------------------------------------------------------------------------------------

std::optional<EnemyShamanController::SummonInfos> EnemyShamanController::EnemySummonAction(const EnemyUserData& userData) {
    auto* manager = EnemyAnimalManager::Instance.Get();
    if (!manager) return std::nullopt;
    // The first summon is an Attacker and uses no draw. Later the drawn index is cast straight to
    // ClassType, so the three weights must follow the enum's numeric order.
    const ClassType type = mIsFirstSummon ? ClassType::Attacker : static_cast<ClassType>(GetActionIndex(std::array{10, 80, 10}));
    const std::vector<int>* deck = Deck(userData);
    const CardData* best = nullptr;
    float bestRating = 0;
    if (deck)
        for (const auto& [id, card] : userData.HasCard) {
            if (!InDeck(*deck, id)) continue;
            const AnimalProto* row = card.AnimalProto();
            // A skill card has no animal row and is passed over quietly; only a card with neither
            // row is reported.
            if (!row) {
                if (!card.SkillProto()) LogOnce("the opponent's card " + std::to_string(id) + " has no row; skipped");
                continue;
            }
            if (row->ClassType != type) continue;
            const int level = ClassUpgrades[static_cast<std::size_t>(type)];
            // Tankers compete on hit points, the other classes on damage.
            const float rating = type == ClassType::Tanker ? EnemyStatusHelper::GetHpStats(*row, card.Level, level)
                                                           : EnemyStatusHelper::GetDamageStats(*row, card.Level, level);
            // Strictly greater, starting from 0: among equals the lowest card id wins (40, 55, 55
            // picks the second), and a card rated 0 is not picked.
            if (rating > bestRating) {
                bestRating = rating;
                best = &card;
            }
        }
    // Cleared even if no Attacker card was found, so the next attempt draws a class instead of
    // asking for an Attacker again.
    mIsFirstSummon = false;
    if (!best) return std::nullopt;

    // Cells of live animals and of summons still arriving are taken (a copy: the fallback below
    // refills the manager's list).
    mTaken = manager->GetAliveAnimalPos();
    const std::vector<engine::Vector3Int>& taken = mTaken;
    std::optional<engine::Vector3Int> cell;
    auto fallback = [](ClassType kind) -> std::optional<engine::Vector3Int> {
        auto* map = TileMapManager::Instance.Get();
        return map ? map->FindPvPEnemyTankerPos(kind) : std::nullopt;
    };
    switch (type) {
        case ClassType::Tanker:
            cell = FirstFree(mTankerSummonPos.data(), mTankerSummonPos.size(), taken);
            if (!cell) cell = fallback(ClassType::Tanker);
            break;
        // All five first cells are tried before the two second ones. Attackers have no board
        // fallback: with these seven taken, nothing is summoned.
        case ClassType::Attacker:
            cell = FirstFree(mFirstAttackerSummonPos.data(), mFirstAttackerSummonPos.size(), taken);
            if (!cell) cell = FirstFree(mSecondAttackerSummonPos.data(), mSecondAttackerSummonPos.size(), taken);
            break;
        case ClassType::Helper:
            cell = FirstFree(mHelperSummonPos.data(), mHelperSummonPos.size(), taken);
            if (!cell) cell = fallback(ClassType::Helper);
            break;
        default: break;
    }
    // No cell (the board's fallback has none either): nothing is summoned.
    if (!cell) return std::nullopt;
    // The card is copied, so the choice holds through the caller's wait for elixir.
    return SummonInfos{*best, *cell};
}

// ---- skill ------------------------------------------------------------------------------------------

std::optional<EnemyShamanController::SummonInfos> EnemyShamanController::EnemySkillAction(const EnemyUserData& userData) {
    auto* manager = EnemyAnimalManager::Instance.Get();
    if (!manager) return std::nullopt;
    const std::vector<int>* deck = Deck(userData);
    if (!deck) return std::nullopt;
    // Member scratch holding pointers into HasCard; it is cleared on each use and must not be read
    // after this call.
    std::vector<const CardData*>& candidates = mCardChoices;
    candidates.clear();
    for (const auto& [id, card] : userData.HasCard)
        if (InDeck(*deck, id) && card.SkillProto() && !IsCoolingDown(id)) candidates.push_back(&card);
    if (candidates.empty()) return std::nullopt;
    const CardData& card = *candidates[static_cast<std::size_t>(Draw(0, static_cast<int>(candidates.size())))];
    const SkillProto& skill = *card.SkillProto();

    std::optional<engine::Vector3Int> cell;
    if (skill.ApplyType == SkillApplyType::Monster) {
        // The opponent-side monster nearest the opponent's shaman.
        auto* monsters = EnemyMonsterManager::Instance.Get();
        auto* map = TileMapManager::Instance.Get();
        if (!monsters || !map) return std::nullopt;
        int best = 0;
        // The first monster is accepted through the empty cell, so the starting 0 in best is not
        // compared. On equal distances the earlier one stays: 5, 3, 3 picks the second.
        for (engine::Vector3Int at : monsters->GetAliveAnimalPos()) {
            int d = Distance(at, map->EnemySummonerPos);
            if (!cell || d < best) {
                cell = at;
                best = d;
            }
        }
    } else if (skill.SkillType == SkillType::Card_Heal) {
        // The animal with the fewest hit points (the first of equals).
        PVPEnemyAnimalController* lowest = nullptr;
        // Compares absolute hit points, not the share left: an animal at 40 of 50 is chosen before
        // one at 45 of 500.
        for (std::size_t i = 0; i < manager->AnimalCount(); ++i)
            if (auto* animal = manager->AliveSummonAt(i); animal && (!lowest || animal->CurrentHp() < lowest->CurrentHp()))
                lowest = animal;
        // The target is fixed as a cell here; the loop aims at that cell after its wait, even if
        // the animal is no longer there.
        if (lowest) cell = ExtensionComponents::ChangeVector3Int(lowest->Position());
    } else {
        // The animal that strikes hardest; none when no animal deals damage.
        PVPEnemyAnimalController* strongest = nullptr;
        float best = 0;
        for (std::size_t i = 0; i < manager->AnimalCount(); ++i)
            if (auto* animal = manager->AliveSummonAt(i); animal && animal->Damage() > best) {
                best = animal->Damage();
                strongest = animal;
            }
        if (strongest) cell = ExtensionComponents::ChangeVector3Int(strongest->Position());
    }
    // No target for the drawn card: no other card is tried, and the loop draws a fresh action next
    // frame.
    if (!cell) return std::nullopt;
    return SummonInfos{card, *cell};
}

// ---- upgrade ----------------------------------------------------------------------------------------

PVPEnemyAnimalController* EnemyShamanController::EnemyUpgradeAction(const EnemyUserData& userData) {
    auto* manager = EnemyAnimalManager::Instance.Get();
    if (!manager || manager->AnimalCount() == 0) return nullptr;
    const ClassType type = static_cast<ClassType>(GetActionIndex(std::array{25, 50, 25}));
    const StatProto* stat = userData.StatProto();
    if (!stat) {
        LogOnce("the opponent's level " + std::to_string(userData.Level) + " has no stat row; it raises no animal");
        return nullptr;
    }
    // Only the number of entries counts here. An animal must be below both this and the stat row's
    // BattleUpgrade: with 5 entries and a BattleUpgrade of 3, level 2 can still rise and level 3
    // cannot.
    const int levels = static_cast<int>(DataManager::GameSettings().ClassUpgradeNeedElixir.size());
    std::vector<PVPEnemyAnimalController*>& candidates = mAnimalChoices;
    candidates.clear();
    for (std::size_t i = 0; i < manager->AnimalCount(); ++i) {
        PVPEnemyAnimalController* animal = manager->AliveSummonAt(i);
        // HasRow has to be tested before ProtoData is read.
        if (animal && animal->HasRow() && animal->ProtoData().ClassType == type && animal->UpgradeLevel < stat->BattleUpgrade &&
            animal->UpgradeLevel < levels)
            candidates.push_back(animal);
    }
    // A class with nothing to raise does not fall over to another class.
    if (candidates.empty()) return nullptr;
    // A bare pointer, good only for now: the caller wraps it in a UnitHandle before waiting, since
    // the animal may die meanwhile.
    return candidates[static_cast<std::size_t>(Draw(0, static_cast<int>(candidates.size())))];
}
