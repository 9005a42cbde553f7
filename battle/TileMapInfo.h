// The component of a battle map that owns its tile layers. When its object is created it reads the
// layers into cell lists, hands them to the board (TileMapManager), colours the layers for the
// battle, and from then on keeps the built state of the board through the event bus: it marks a
// cell when an animal is summoned onto it (BATTLE_CREATE_TILES, and ..._FOR_CONTINUE for animals
// restored after a continue), clears it when the animal is recalled (BATTLE_RECALL_TILES), moves
// the mark when an animal is dragged (BATTLE_MOVE_SUMMON), and runs the build layer's animation
// while elixir is full (FULL_ELIXIR / NOT_FULL_ELIXIR). An event whose argument is missing or of
// another type is ignored.
//
// Layers are read in their reading order (x fastest, then y, then z). A cell on both the path and
// the side build layer counts as a side cell in the tile dictionary but stays on the path list.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "battle/BattleInfoBase.h"
#include "battle/BattleUnit.h"
#include "battle/TileMapManager.h"
#include "data/TableEnums.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tilemap.h"
#include "framework/EventRecords.h"

class TileMapInfo : public engine::Component {
public:
    // The argument of BATTLE_CREATE_TILES and BATTLE_CREATE_TILES_FOR_CONTINUE.
    struct CreateTileInfo {
        CreateTileInfo(engine::Vector3 pos, ::GradeType type) : Position(pos), GradeType(type) {}
        engine::Vector3 Position;
        ::GradeType GradeType = ::GradeType::Normal;
    };

    // Layers set on the component; the opponent's and the fixed monsters' fall back to the child
    // objects "EnemyWay", "EnemyPoint", "EnemyCreateArea" and "EnemyPosition".
    engine::Ref<engine::Tilemap> mTile_Way, mTile_Create, mTile_Point, mTile_CanSideCreateArea;
    engine::Ref<engine::Tilemap> mTile_EnemyWay, mTile_EnemyPoint, mTile_EnemyCreateArea, mTile_EnemyPosition;
    std::string mCreateTile = "Create";  // drawn on the build layer under a side cell's animal

    void Awake() override;

    // ---- event handlers ----
    void CreateTiles(std::shared_ptr<Event_CommonEventArg> e);
    void CreateTilesForContinue(std::shared_ptr<Event_CommonEventArg> e);
    void FullElixir();
    void NotFullElixir();
    void RecallTiles(std::shared_ptr<Event_CommonEventArg> e);
    void EventMoveSummon(std::shared_ptr<Event_CommonEventArg> e);

    // ---- what the handlers do ----
    // A build on a cell already built, and a recall of a cell that holds no build mark, are refused
    // (logged): they would count a summon twice or free a cell that was never taken.
    bool CreateTiles(engine::Vector3 position, ::GradeType type, bool countSummon = true);
    bool RecallTiles(engine::Vector3 position);
    void MoveTiles(engine::Vector3Int beforePos, engine::Vector3Int afterPos, BattleUnit* controller);

    // ---- read state ----
    const TileDictionary& Dic_Tiles() const { return *mDic_Tiles; }
    const CellList& List_Way() const { return *mList_Way; }
    const CellList& List_SideCreateArea() const { return *mList_SideCreateArea; }
    const CellList& List_CreateWay() const { return *mList_CreateWay; }
    const CellList& List_CreateSide() const { return *mList_CreateSide; }
    const CellList& List_EnemyPosition() const { return *mList_EnemyPosition; }
    engine::Vector3Int SummonerStartPosition() const { return mSummonerStartPosition; }
    TileColor CurrentCreateColor() const { return mCurrentCreateColor; }
    bool HasCreateEffect(engine::Vector3Int cell) const { return mCreateEffect.count(cell) > 0; }

private:
    void FindOpponentLayers();
    void ReadLayers();
    void ReadOpponentLayers(bool& isReverse);
    void SetupTilesColor();
    bool Build(engine::Vector3Int cell, ::GradeType type, bool countSummon);
    bool Recall(engine::Vector3Int cell, bool countSummon);

    std::shared_ptr<TileDictionary> mDic_Tiles = std::make_shared<TileDictionary>();
    std::shared_ptr<CellList> mList_Way = std::make_shared<CellList>();
    std::shared_ptr<CellList> mList_SideCreateArea = std::make_shared<CellList>();
    std::shared_ptr<CellList> mList_MonsterWave1Pos = std::make_shared<CellList>();
    std::shared_ptr<CellList> mList_MonsterWave2Pos = std::make_shared<CellList>();
    std::shared_ptr<CellList> mList_MonsterWave3Pos = std::make_shared<CellList>();
    engine::Vector3Int mSummonerStartPosition;
    std::shared_ptr<CellList> mList_EnemyPosition = std::make_shared<CellList>();

    std::shared_ptr<TileDictionary> mDic_EnemyTiles = std::make_shared<TileDictionary>();
    std::shared_ptr<CellList> mList_EnemyWay = std::make_shared<CellList>();
    std::shared_ptr<CellList> mList_EnemyCreateSide = std::make_shared<CellList>();
    engine::Vector3Int mList_EnemyMonsterWave1Pos, mList_EnemyMonsterWave2Pos, mList_EnemyMonsterWave3Pos;
    engine::Vector3Int mEnemySummonerStartPosition;

    std::shared_ptr<CellList> mList_CreateWay = std::make_shared<CellList>();
    std::shared_ptr<CellList> mList_CreateSide = std::make_shared<CellList>();
    std::map<engine::Vector3Int, engine::Ref<engine::GameObject>> mCreateEffect;
    engine::Ref<engine::Animator> mAnim_Create;
    TileColor mCurrentCreateColor;
};
