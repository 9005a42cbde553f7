// The battle board as the rest of the battle sees it: the monsters' path cells, the side cells
// animals may be built on, the shaman's and the wave spawn cells, the fixed monsters' cells of a
// reverse battle, the cells built on, the board's bounds and, in a player-versus-player battle,
// the opponent's half. One per battle scene, reached through Instance.
//
// The map's reader (TileMapInfo) fills it once (SetupTiles, first form) and keeps it current as
// animals are built, moved and recalled; the lists it hands over are shared, not copied: both see
// the same objects. The board answers which tiles a skill card may target, where an automatically
// placed animal of a class goes, and where the opponent's AI places a Tanker or a Helper when its
// fixed cells are taken. Distances are Manhattan distances on x and y.
#pragma once
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "data/OrderedMap.h"
#include "data/TableEnums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

class CardData;
class SelectTiles;

// Every board cell in the order it was read: true for a path cell, false for a side build cell.
using TileDictionary = OrderedMap<engine::Vector3Int, bool>;
using CellList = std::vector<engine::Vector3Int>;

class TileMapManager : public engine::Component {
public:
    static inline engine::Ref<TileMapManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // ---- filled by the map's reader ----
    // Keeps the given objects, empties the built lists, sets the bounds from the cells, raises
    // SETUP_TILES and, in a reverse-rule battle, lets the reverse or daily-dungeon record learn
    // its goal cells.
    void SetupTiles(engine::Vector3Int summonerPos, std::shared_ptr<CellList> wave1Pos,
                    std::shared_ptr<TileDictionary> dic_Tiles, std::shared_ptr<CellList> list_WayObject,
                    std::shared_ptr<CellList> list_SideCreate, std::shared_ptr<CellList> wave2Pos,
                    std::shared_ptr<CellList> wave3Pos, bool isReverse, std::shared_ptr<CellList> list_EnemyPosition);
    // An animal was built on `pos`.
    void SetupTiles(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay,
                    engine::Vector3Int pos, bool isWay);
    void SetupTiles(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay);
    // An animal left `pos`: a side cell goes back to the end of the free side cells.
    void SetupRecallTiles(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay,
                          engine::Vector3Int pos, bool isWay);
    void SetupPVPEnemyTiles(engine::Vector3Int summonerPos, engine::Vector3Int wave1, engine::Vector3Int wave2,
                            engine::Vector3Int wave3, std::shared_ptr<CellList> enemyWay,
                            std::shared_ptr<CellList> createSide, std::shared_ptr<TileDictionary> dic_tiles);

    // ---- questions ----
    // Shows where the skill card may be used: unit skills switch on the colliders of the units
    // they may hit, ground skills show Green tiles on path cells and built side cells.
    void SetupSkillTiles(const std::vector<engine::Ref<SelectTiles>>& list_Tiles, const CardData& data, bool isOn);
    // The cell (as a world position) for an automatically placed animal of the class; (0, 0, 0)
    // when none qualifies. The Find form says "none" instead.
    engine::Vector3 GetNearPosFromCondition(ClassType type) const;
    std::optional<engine::Vector3> FindNearPosFromCondition(ClassType type) const;
    // The opponent AI's fallback cell for a Tanker or a Helper; (0, 0, 0) when none qualifies or
    // for another class. The Find form says "none" instead.
    engine::Vector3Int GetPvPEnemyTankerPos(ClassType type) const;
    std::optional<engine::Vector3Int> FindPvPEnemyTankerPos(ClassType type) const;

    // ---- plain reads ----
    const TileDictionary& Dic_Tiles() const { return Or(mDic_Tiles); }
    const CellList& List_Way() const { return Or(mList_Way); }
    const CellList& List_SideCreateArea() const { return Or(mList_SideCreateArea); }
    const CellList& List_CreateWay() const { return Or(mList_CreateWay); }
    const CellList& List_CreateSide() const { return Or(mList_CreateSide); }
    // Every cell an animal stands on, path or side, the last built last.
    const CellList& Hash_SetCreatePos() const { return mHash_SetCreatePos; }
    engine::Vector3Int SummonerPos() const { return mSummonerPos; }
    bool IsReverse() const { return mIsReverse; }
    const CellList& List_Wave1Pos() const { return Or(mList_Wave1Pos); }
    const CellList& List_Wave2Pos() const { return Or(mList_Wave2Pos); }
    const CellList& List_Wave3Pos() const { return Or(mList_Wave3Pos); }
    const CellList& List_EnemyPosition() const { return Or(mList_EnemyPosition); }
    int MinX() const { return mMinX; }
    int MinY() const { return mMinY; }
    int MaxX() const { return mMaxX; }
    int MaxY() const { return mMaxY; }

    // The opponent's half (player-versus-player only), with setters.
    engine::Vector3Int EnemySummonerPos;
    engine::Vector3Int EnemyMonsterWave1Pos, EnemyMonsterWave2Pos, EnemyMonsterWave3Pos;
    const CellList& List_EnemyWay() const { return Or(mList_EnemyWay); }
    const CellList& List_EnemyCreateSide() const { return Or(mList_EnemyCreateSide); }
    const TileDictionary& Dic_EnemyTiles() const { return Or(mDic_EnemyTiles); }
    void SetList_EnemyWay(std::shared_ptr<CellList> list) { mList_EnemyWay = std::move(list); }
    void SetList_EnemyCreateSide(std::shared_ptr<CellList> list) { mList_EnemyCreateSide = std::move(list); }
    void SetDic_EnemyTiles(std::shared_ptr<TileDictionary> tiles) { mDic_EnemyTiles = std::move(tiles); }

private:
    template <typename T>
    static const T& Or(const std::shared_ptr<T>& p) {
        static const T empty;
        return p ? *p : empty;
    }
    void TakeBuiltLists(std::shared_ptr<CellList> list_CreateSide, std::shared_ptr<CellList> list_CreateWay);
    engine::Vector3Int ShamanCell() const;

    std::shared_ptr<TileDictionary> mDic_Tiles;
    std::shared_ptr<CellList> mList_Way;
    std::shared_ptr<CellList> mList_SideCreateArea;
    std::shared_ptr<CellList> mList_CreateWay;
    std::shared_ptr<CellList> mList_CreateSide;
    CellList mHash_SetCreatePos;
    engine::Vector3Int mSummonerPos;
    bool mIsReverse = false;
    std::shared_ptr<CellList> mList_Wave1Pos, mList_Wave2Pos, mList_Wave3Pos;
    std::shared_ptr<CellList> mList_EnemyPosition;
    int mMinX = INT_MAX, mMinY = INT_MAX, mMaxX = INT_MIN, mMaxY = INT_MIN;
    std::shared_ptr<CellList> mList_EnemyWay, mList_EnemyCreateSide;
    std::shared_ptr<TileDictionary> mDic_EnemyTiles;
};
