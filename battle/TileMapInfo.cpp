// Reading the map's layers when the map's object is created.
#include "battle/TileMapInfo.h"

#include "battle/BoardRules.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

namespace {
// Gives null both when the child is missing and when it carries no Tilemap, so callers have one
// case to test.
engine::Tilemap* ChildLayer(engine::GameObject& root, const char* name) {
    engine::Transform* child = root.transform().Find(name);
    return child ? child->gameObject().GetComponent<engine::Tilemap>() : nullptr;
}

// Cells holding a tile, in the layer's reading order: x fastest, then y, then z.
std::vector<engine::Vector3Int> Cells(const engine::Tilemap* layer) {
    return layer ? layer->UsedCells() : std::vector<engine::Vector3Int>{};
}

engine::Color ToColor(TileColor c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
}  // namespace

// The order matters. The opponent's layers are looked up first because ReadLayers reads them, and
// the handlers are registered before it because it makes the board raise SETUP_TILES: events
// raised in answer to that already reach this map.
void TileMapInfo::Awake() {
    FindOpponentLayers();
    // The animation waits for FULL_ELIXIR. Without a build layer or an Animator mAnim_Create stays
    // empty, and both elixir handlers test for that.
    if (auto* create = mTile_Create.Get()) {
        auto* anim = create->GetComponent<engine::Animator>();
        if (anim) anim->SetEnabled(false);
        mAnim_Create = engine::Ref<engine::Animator>(anim);
    }
    // CreateTiles and RecallTiles are overloaded, so the cast is needed to pick the form that
    // takes an event.
    EventManager::Register<static_cast<void (TileMapInfo::*)(std::shared_ptr<Event_CommonEventArg>)>(
        &TileMapInfo::CreateTiles)>(this, GAME_EVENT::BATTLE_CREATE_TILES);
    EventManager::Register<&TileMapInfo::CreateTilesForContinue>(this, GAME_EVENT::BATTLE_CREATE_TILES_FOR_CONTINUE);
    EventManager::Register<&TileMapInfo::FullElixir>(this, GAME_EVENT::FULL_ELIXIR);
    EventManager::Register<&TileMapInfo::NotFullElixir>(this, GAME_EVENT::NOT_FULL_ELIXIR);
    EventManager::Register<static_cast<void (TileMapInfo::*)(std::shared_ptr<Event_CommonEventArg>)>(
        &TileMapInfo::RecallTiles)>(this, GAME_EVENT::BATTLE_RECALL_TILES);
    EventManager::Register<&TileMapInfo::EventMoveSummon>(this, GAME_EVENT::BATTLE_MOVE_SUMMON);
    ReadLayers();
}

// A layer already set on the component is kept; only an empty field is filled from the child of
// that name. If there is no such child the field stays empty and its part of the map is skipped.
void TileMapInfo::FindOpponentLayers() {
    const std::pair<engine::Ref<engine::Tilemap>*, const char*> layers[] = {{&mTile_EnemyPosition, "EnemyPosition"},
                                                                            {&mTile_EnemyWay, "EnemyWay"},
                                                                            {&mTile_EnemyPoint, "EnemyPoint"},
                                                                            {&mTile_EnemyCreateArea, "EnemyCreateArea"}};
    for (auto [field, name] : layers)
        if (!field->Get())
            if (auto* layer = ChildLayer(gameObject(), name)) *field = engine::Ref<engine::Tilemap>(layer);
}

// Turns the layers into cell lists and passes them to the board. Path cells are entered before
// side cells so that a side tile can turn true into false on a shared cell; Add refuses a key that
// is already there, hence the write through Find.
void TileMapInfo::ReadLayers() {
    for (engine::Vector3Int cell : Cells(mTile_Way.Get())) {
        if (!mDic_Tiles->Add(cell, true)) *mDic_Tiles->Find(cell) = true;
        mList_Way->push_back(cell);
    }
    // Only ever switched on, here or in ReadOpponentLayers. With a SummonRight tile followed by a
    // SummonLeft tile the start cell is the left one, yet the flag stays true.
    bool isReverse = false;
    if (auto* point = mTile_Point.Get())
        for (engine::Vector3Int cell : Cells(point)) {
            // The tile's name gives the cell its role; other names are ignored. On the player's
            // side a wave may have several spawn cells, as each tile adds one.
            std::string name = point->GetTile(cell);
            if (name == "SummonLeft" || name == "SummonRight") {
                mSummonerStartPosition = cell;  // a later shaman tile overrides an earlier one
                if (name == "SummonRight") isReverse = true;
            } else if (name == "Wave_1") {
                mList_MonsterWave1Pos->push_back(cell);
            } else if (name == "Wave_2") {
                mList_MonsterWave2Pos->push_back(cell);
            } else if (name == "Wave_3") {
                mList_MonsterWave3Pos->push_back(cell);
            }
        }
    for (engine::Vector3Int cell : Cells(mTile_CanSideCreateArea.Get())) {
        // A side tile over a path cell makes it a side cell and keeps its first place.
        if (!mDic_Tiles->Add(cell, false)) *mDic_Tiles->Find(cell) = false;
        mList_SideCreateArea->push_back(cell);
    }
    // The fixed monsters' layer and the build layer take turns: a reverse battle reads the first
    // and hides the second, any other battle does the opposite and leaves mList_EnemyPosition
    // empty. A map without the fixed layer leaves the build layer as it is.
    if (auto* fixed = mTile_EnemyPosition.Get()) {
        if (BoardRules::IsReverseBattle()) {
            for (engine::Vector3Int cell : Cells(fixed)) mList_EnemyPosition->push_back(cell);
            if (auto* create = mTile_Create.Get()) create->gameObject().SetActive(false);
        } else {
            fixed->gameObject().SetActive(false);
            if (auto* create = mTile_Create.Get()) create->gameObject().SetActive(true);
        }
    }
    // Must run before the board's SetupTiles: it can still change isReverse, and the opponent's
    // half is then in place when SETUP_TILES is raised.
    ReadOpponentLayers(isReverse);
    if (auto* board = TileMapManager::Instance.Get())
        board->SetupTiles(mSummonerStartPosition, mList_MonsterWave1Pos, mDic_Tiles, mList_Way, mList_SideCreateArea,
                          mList_MonsterWave2Pos, mList_MonsterWave3Pos, isReverse, mList_EnemyPosition);
    else
        engine::Log::Error("TileMapInfo: no TileMapManager in the scene for '" + gameObject().Name() + "'");
    SetupTilesColor();
}

// The path layer decides whether the map has an opponent's half. Without it the other opponent
// layers are not read and the board's opponent fields are left alone.
void TileMapInfo::ReadOpponentLayers(bool& isReverse) {
    auto* way = mTile_EnemyWay.Get();
    if (!way) return;
    for (engine::Vector3Int cell : Cells(way)) {
        if (!mDic_EnemyTiles->Add(cell, true)) *mDic_EnemyTiles->Find(cell) = true;
        mList_EnemyWay->push_back(cell);
    }
    if (auto* point = mTile_EnemyPoint.Get())
        for (engine::Vector3Int cell : Cells(point)) {
            std::string name = point->GetTile(cell);
            if (name == "SummonLeft" || name == "SummonRight") {
                mEnemySummonerStartPosition = cell;
                if (name == "SummonRight") isReverse = true;
            } else if (name == "Wave_1") {
                mList_EnemyMonsterWave1Pos = cell;  // the last tile of a name wins
            } else if (name == "Wave_2") {
                mList_EnemyMonsterWave2Pos = cell;
            } else if (name == "Wave_3") {
                mList_EnemyMonsterWave3Pos = cell;
            }
        }
    for (engine::Vector3Int cell : Cells(mTile_EnemyCreateArea.Get())) {
        if (!mDic_EnemyTiles->Add(cell, false)) *mDic_EnemyTiles->Find(cell) = false;
        mList_EnemyCreateSide->push_back(cell);
    }
    // Unlike the player's waves, each opponent wave is passed as a single cell; one with no tile
    // keeps its initial value.
    if (auto* board = TileMapManager::Instance.Get())
        board->SetupPVPEnemyTiles(mEnemySummonerStartPosition, mList_EnemyMonsterWave1Pos, mList_EnemyMonsterWave2Pos,
                                  mList_EnemyMonsterWave3Pos, mList_EnemyWay, mList_EnemyCreateSide, mDic_EnemyTiles);
}

// The point and side layers only carry data, so they are made fully transparent. The build layer's
// colour is also kept in mCurrentCreateColor, from which NotFullElixir restores it; without a next
// battle it is the default TileColor.
void TileMapInfo::SetupTilesColor() {
    if (auto* point = mTile_Point.Get()) point->color = engine::Color::Clear();
    if (auto* side = mTile_CanSideCreateArea.Get()) side->color = engine::Color::Clear();
    const BattleInfoBase* info = BoardRules::NextBattle();
    mCurrentCreateColor = info ? info->CreateTileColor : TileColor{};
    if (auto* create = mTile_Create.Get()) create->color = ToColor(mCurrentCreateColor);
}
