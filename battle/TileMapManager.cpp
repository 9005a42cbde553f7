/*
 * Holds the cell lists of the current battle map and keeps free and built cells in step. The map's
 * reader first hands over everything it read, which sets the bounds and raises SETUP_TILES; after
 * that each build takes a side cell out of the free list and each recall puts it back. The lists
 * are shared with the reader, so a change made here shows there as well. SetupSkillTiles relies on
 * this bookkeeping: it tells a built side cell from a free one by its absence from the free list.
 */
#include "battle/TileMapManager.h"

#include <algorithm>

#include "backend/CardData.h"
#include "battle/BattleGeometry.h"
#include "battle/BoardRules.h"
#include "battle/SelectTiles.h"
#include "battle/UnitRosters.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

namespace {
bool Contains(const CellList& list, engine::Vector3Int cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}
}  // namespace

// The map's reader looks for the board through Instance in its own Awake, so this must have run by
// then; otherwise the reader logs an error and hands nothing over.
void TileMapManager::Awake() { Instance = engine::Ref<TileMapManager>(this); }

// Clears Instance only if it names this board or nothing living. If another board has already
// taken the place, its reference survives the end of this one.
void TileMapManager::OnDestroy() {
    if (Instance.Get() == this || !Instance) Instance.Reset();
}

// All members are stored before the event is raised, because handlers read them through the
// accessors.
void TileMapManager::SetupTiles(engine::Vector3Int summonerPos, std::shared_ptr<CellList> wave1Pos,
                                std::shared_ptr<TileDictionary> dic_Tiles, std::shared_ptr<CellList> list_WayObject,
                                std::shared_ptr<CellList> list_SideCreate, std::shared_ptr<CellList> wave2Pos,
                                std::shared_ptr<CellList> wave3Pos, bool isReverse,
                                std::shared_ptr<CellList> list_EnemyPosition) {
    mDic_Tiles = std::move(dic_Tiles);
    mList_Way = std::move(list_WayObject);
    mList_SideCreateArea = std::move(list_SideCreate);
    mSummonerPos = summonerPos;
    mList_Wave2Pos = std::move(wave2Pos);
    mList_Wave3Pos = std::move(wave3Pos);
    mIsReverse = isReverse;
    mList_Wave1Pos = std::move(wave1Pos);
    mList_EnemyPosition = std::move(list_EnemyPosition);
    // Empties the list objects themselves, so whoever shares them sees them empty too. Before the
    // first build both pointers are null.
    if (mList_CreateSide) mList_CreateSide->clear();
    if (mList_CreateWay) mList_CreateWay->clear();
    mHash_SetCreatePos.clear();
    // The bounds come before SETUP_TILES: its handlers (the battle screen's range squares) read them.
    for (auto& [cell, isWay] : Dic_Tiles()) {
        // The bounds start at INT_MAX and INT_MIN, so the first cell must be able to set both
        // ends, which is why these are separate tests. Cells (-2, 1) and (3, 4) give x from -2 to
        // 3 and y from 1 to 4. Without cells the minimum stays above the maximum.
        if (cell.x < mMinX) mMinX = cell.x;
        if (cell.x > mMaxX) mMaxX = cell.x;
        if (cell.y < mMinY) mMinY = cell.y;
        if (cell.y > mMaxY) mMaxY = cell.y;
    }
    EventManager::performNewCommonEvent(GAME_EVENT::SETUP_TILES);
    BoardRules::SetupGoalCells(List_Wave1Pos());
}

// After this the board reads the map's own built lists, so later additions there are visible
// without another call.
void TileMapManager::TakeBuiltLists(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay) {
    mList_CreateSide = std::move(list_CreateSide);
    mList_CreateWay = std::move(list_CreateWay);
}

void TileMapManager::SetupTiles(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay,
                                engine::Vector3Int pos, bool isWay) {
    TakeBuiltLists(std::move(list_CreateSide), std::move(list_CreateWay));
    // Taking the cell out of the free list is what makes it count as occupied. Path cells are not
    // kept there, so they are only recorded in the build order below.
    if (!isWay && mList_SideCreateArea) std::erase(*mList_SideCreateArea, pos);
    // A vector used as an ordered set: the test keeps each cell once, and pushing at the end keeps
    // the order of building.
    if (!Contains(mHash_SetCreatePos, pos)) mHash_SetCreatePos.push_back(pos);
}

// Replaces only the built lists; the free cells and the build order stay untouched.
void TileMapManager::SetupTiles(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay) {
    TakeBuiltLists(std::move(list_CreateSide), std::move(list_CreateWay));
}

void TileMapManager::SetupRecallTiles(std::shared_ptr<CellList> list_CreateSide,
                                      std::shared_ptr<CellList> list_CreateWay, engine::Vector3Int pos, bool isWay) {
    // Reverses a build, but not the order of the free cells: with A, B, C free, building on B and
    // recalling it leaves A, C, B.
    TakeBuiltLists(std::move(list_CreateSide), std::move(list_CreateWay));
    if (!isWay && mList_SideCreateArea) mList_SideCreateArea->push_back(pos);
    std::erase(mHash_SetCreatePos, pos);
}

void TileMapManager::SetupPVPEnemyTiles(engine::Vector3Int summonerPos, engine::Vector3Int wave1,
                                        engine::Vector3Int wave2, engine::Vector3Int wave3,
                                        std::shared_ptr<CellList> enemyWay, std::shared_ptr<CellList> createSide,
                                        std::shared_ptr<TileDictionary> dic_tiles) {
    EnemySummonerPos = summonerPos;
    EnemyMonsterWave1Pos = wave1;
    EnemyMonsterWave2Pos = wave2;
    EnemyMonsterWave3Pos = wave3;
    mList_EnemyWay = std::move(enemyWay);
    mList_EnemyCreateSide = std::move(createSide);
    mDic_EnemyTiles = std::move(dic_tiles);
}

void TileMapManager::SetupSkillTiles(const std::vector<engine::Ref<SelectTiles>>& list_Tiles, const CardData& data,
                                     bool isOn) {
    // Without a skill row nothing is switched, so the colliders and tiles keep their present
    // state.
    const SkillProto* skill = data.SkillProto();
    if (!skill) {
        engine::Log::Error("TileMapManager.SetupSkillTiles: card " + std::to_string(data.ID) + " has no skill row");
        return;
    }
    AnimalRoster* animals = BattleRosters::Animals();
    MonsterRoster* monsters = BattleRosters::Monsters();
    AnimalRoster* enemyAnimals = BattleRosters::EnemyAnimals();
    // Everything is switched off first, so no target of a previously chosen card remains. The
    // branches below then turn on only what this card may hit.
    if (animals) animals->OnOffAnimalColliders(false, nullptr);
    if (monsters) monsters->OnOffAnimalColliders(false, nullptr);
    if (enemyAnimals) enemyAnimals->OnOffAnimalColliders(false, nullptr);
    for (auto& ref : list_Tiles)
        if (auto* tile = ref.Get()) {
            tile->gameObject().SetActive(false);
            tile->SetupSprite(TileType::Red);
        }

    if (skill->TargetType == SkillTargetType::Unit) {
        // Both sets the two flags. In a versus battle the opponent's animals count as monsters: a
        // Monster skill enables monsters and enemy animals but not the player's own.
        bool toAnimals = skill->ApplyType == SkillApplyType::Animal || skill->ApplyType == SkillApplyType::Both;
        bool toMonsters = skill->ApplyType == SkillApplyType::Monster || skill->ApplyType == SkillApplyType::Both;
        if (toAnimals && animals) animals->OnOffAnimalColliders(true, &data);
        if (toMonsters && monsters) monsters->OnOffAnimalColliders(true, &data);
        if (toMonsters && enemyAnimals) enemyAnimals->OnOffAnimalColliders(true, &data);
        return;
    }
    if (skill->TargetType != SkillTargetType::Ground) return;
    bool reverse = BoardRules::IsReverseBattle();
    // One copy of the card is shared by all the tiles, so they do not depend on the caller's
    // object staying alive.
    auto card = std::make_shared<const CardData>(data);
    for (auto& ref : list_Tiles) {
        auto* tile = ref.Get();
        if (!tile) continue;
        engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(tile->transform().Position());
        // Free side cells stay hidden from the pass above. A path cell or a built side cell is not
        // in the free list and is shown; in a reverse battle a free side cell is shown too if a
        // fixed monster's cell lies there.
        bool freeSide = Contains(List_SideCreateArea(), cell);
        if (freeSide && !(reverse && Contains(List_EnemyPosition(), cell))) continue;
        tile->gameObject().SetActive(isOn);
        tile->SetupSprite(TileType::Green);
        tile->SetupCardData(card);
    }
}

// Prefers the shaman's actual position and falls back to the start cell read from the map while no
// shaman is available.
engine::Vector3Int TileMapManager::ShamanCell() const {
    if (auto* shaman = BattleRosters::PlayerShaman()) return ExtensionComponents::ChangeVector3Int(shaman->Position());
    return mSummonerPos;
}
