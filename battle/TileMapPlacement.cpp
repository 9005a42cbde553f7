// Where automatically placed animals go: the player's auto-placement and the opponent AI's
// fallback cells. A candidate replaces the answer only at a strictly smaller distance, so the first
// cell at the smallest distance, in list order, wins.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "battle/BattleGeometry.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"

namespace {
using engine::Vector3Int;

int Distance(Vector3Int a, Vector3Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

bool Contains(const CellList& list, Vector3Int cell) { return std::find(list.begin(), list.end(), cell) != list.end(); }

const CellList& AlivePos(AnimalRoster* roster) {
    static const CellList none;
    return roster ? roster->GetAliveAnimalPos() : none;
}

struct Best {
    std::optional<Vector3Int> cell;
    int distance = INT_MAX;
    void Offer(Vector3Int c, int d) {
        if (d < distance) {
            distance = d;
            cell = c;
        }
    }
};

// The helper rule: the working distance starts at the shaman's cell; each live Tanker (in live-list
// order) resets it to its truncated distance to the cell, and it is compared after each animal and
// once more after the last, so a Helper lands next to the nearest Tanker.
void OfferNearTankers(Best& best, Vector3Int cell, Vector3Int shaman, AnimalRoster* roster) {
    int working = Distance(shaman, cell);
    std::size_t count = roster ? roster->AnimalCount() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        BattleUnit* animal = roster->AliveAnimalAt(i);
        const AnimalProto* row = animal ? animal->AnimalRow() : nullptr;
        if (row && row->ClassType == ClassType::Tanker) {
            engine::Vector3 p = animal->Position();
            working = std::abs(static_cast<int>(p.x) - cell.x) + std::abs(static_cast<int>(p.y) - cell.y);
        }
        best.Offer(cell, working);
    }
    best.Offer(cell, working);
}

engine::Vector3 ToWorld(Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}
}  // namespace

std::optional<engine::Vector3> TileMapManager::FindNearPosFromCondition(ClassType type) const {
    AnimalRoster* animals = BattleRosters::Animals();
    const CellList& alive = AlivePos(animals);
    Vector3Int shaman = ShamanCell();
    Best best;
    switch (type) {
        case ClassType::Tanker:
            for (Vector3Int cell : List_Way())
                if (!Contains(alive, cell) && !Contains(List_CreateWay(), cell) && cell != shaman)
                    best.Offer(cell, Distance(cell, shaman));
            break;
        case ClassType::Attacker:
            for (Vector3Int cell : List_SideCreateArea())
                if (!Contains(alive, cell) && !Contains(List_CreateSide(), cell))
                    best.Offer(cell, Distance(cell, {-1, -1, 0}));
            break;
        case ClassType::Helper:
            for (Vector3Int cell : List_SideCreateArea())
                if (!Contains(alive, cell) && !Contains(List_CreateSide(), cell))
                    OfferNearTankers(best, cell, shaman, animals);
            break;
        default: break;
    }
    if (!best.cell) return std::nullopt;
    return ToWorld(*best.cell);
}

engine::Vector3 TileMapManager::GetNearPosFromCondition(ClassType type) const {
    return FindNearPosFromCondition(type).value_or(engine::Vector3{});
}

std::optional<engine::Vector3Int> TileMapManager::FindPvPEnemyTankerPos(ClassType type) const {
    AnimalRoster* enemies = BattleRosters::EnemyAnimals();
    const CellList& alive = AlivePos(enemies);
    Best best;
    switch (type) {
        case ClassType::Tanker:
            for (Vector3Int cell : List_EnemyWay())
                if (!Contains(alive, cell) && !Contains(List_CreateWay(), cell) && cell != EnemySummonerPos)
                    best.Offer(cell, Distance(cell, EnemySummonerPos));
            break;
        case ClassType::Helper:
            for (Vector3Int cell : List_EnemyCreateSide())
                if (!Contains(alive, cell)) OfferNearTankers(best, cell, EnemySummonerPos, enemies);
            break;
        default: break;
    }
    return best.cell;
}

engine::Vector3Int TileMapManager::GetPvPEnemyTankerPos(ClassType type) const {
    return FindPvPEnemyTankerPos(type).value_or(Vector3Int{});
}
