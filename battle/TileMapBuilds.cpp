// The built state of the board: builds, recalls and moves of animals, and the build layer's
// animation while elixir is full.
#include <algorithm>
#include <any>

#include "battle/AnimalMoveInfo.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleHooks.h"
#include "battle/BoardRules.h"
#include "battle/EffectManager.h"
#include "battle/TileMapInfo.h"
#include "engine/Log.h"

namespace {
bool Contains(const CellList& list, engine::Vector3Int cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

engine::Vector3 World(engine::Vector3Int c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

std::string CellText(engine::Vector3Int c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

// Reads an event's argument without throwing: the pointer form of any_cast gives null when the
// stored type is not exactly T, and a missing event gives null too. The pointer points into the
// event, so it holds only while the event lives.
template <typename T>
const T* Argument(const std::shared_ptr<Event_CommonEventArg>& e) {
    return e ? std::any_cast<T>(&e->arg2) : nullptr;
}
}  // namespace

// ---- handlers -------------------------------------------------------------------------------

void TileMapInfo::CreateTiles(std::shared_ptr<Event_CommonEventArg> e) {
    auto* info = Argument<std::shared_ptr<CreateTileInfo>>(e);
    if (info && *info) CreateTiles((*info)->Position, (*info)->GradeType);
}

// The countSummon of false makes Build skip the SummonCount change and the UpdateCreateTile hook,
// while the cell mark, the effect and the board update happen as for a fresh summon.
void TileMapInfo::CreateTilesForContinue(std::shared_ptr<Event_CommonEventArg> e) {
    auto* info = Argument<std::shared_ptr<CreateTileInfo>>(e);
    if (info && *info) CreateTiles((*info)->Position, (*info)->GradeType, false);
}

void TileMapInfo::FullElixir() {
    if (auto* anim = mAnim_Create.Get(); anim && !anim->Enabled()) anim->SetEnabled(true);
}

// The animation is stopped before the colour is written, so the layer ends on the colour
// SetupTilesColor stored for this battle. Channels go from 0..255 to 0..1, so 51 becomes 0.2.
void TileMapInfo::NotFullElixir() {
    if (auto* anim = mAnim_Create.Get()) anim->SetEnabled(false);
    if (auto* create = mTile_Create.Get())
        create->color = {mCurrentCreateColor.r / 255.0f, mCurrentCreateColor.g / 255.0f, mCurrentCreateColor.b / 255.0f,
                         mCurrentCreateColor.a / 255.0f};
}

void TileMapInfo::RecallTiles(std::shared_ptr<Event_CommonEventArg> e) {
    if (auto* position = Argument<engine::Vector3>(e)) RecallTiles(*position);
}

// Controller.Get() may be null if the animal is gone; MoveTiles accepts that and then only frees
// the old cell.
void TileMapInfo::EventMoveSummon(std::shared_ptr<Event_CommonEventArg> e) {
    auto* info = Argument<std::shared_ptr<AnimalMoveInfo>>(e);
    if (info && *info) MoveTiles((*info)->BeforePos, (*info)->AfterPos, (*info)->Controller.Get());
}

// ---- builds and recalls ---------------------------------------------------------------------

bool TileMapInfo::CreateTiles(engine::Vector3 position, ::GradeType type, bool countSummon) {
    return Build(ExtensionComponents::ChangeVector3Int(position), type, countSummon);
}

bool TileMapInfo::RecallTiles(engine::Vector3 position) {
    return Recall(ExtensionComponents::ChangeVector3Int(position), true);
}

// Marks a cell as taken in the built lists, on the build layer, in mCreateEffect and on the board.
// The check comes before any change, so a refused build leaves the count, the lists and the
// effects as they were.
bool TileMapInfo::Build(engine::Vector3Int cell, ::GradeType type, bool countSummon) {
    // A second build would count the summon twice and mark the cell twice.
    if (Contains(*mList_CreateWay, cell) || Contains(*mList_CreateSide, cell)) {
        engine::Log::Warning("TileMapInfo: cell " + CellText(cell) + " is already built on; the build is ignored");
        return false;
    }
    // A build lowers SummonCount and a counted recall raises it again: 5 becomes 4, then 5. The
    // hook may be unset, hence the test before the call.
    if (countSummon) {
        if (BattleInfoBase* info = BoardRules::NextBattle()) --info->SummonCount;
        if (BattleHooks::UpdateCreateTile) BattleHooks::UpdateCreateTile(World(cell));
    }
    // The path list decides here, not mDic_Tiles, so a cell on both layers is built as a path cell
    // and gets no tile on the build layer.
    bool isWay = Contains(*mList_Way, cell);
    if (isWay) {
        mList_CreateWay->push_back(cell);
    } else {
        if (auto* create = mTile_Create.Get()) create->SetTile(cell, mCreateTile);
        mList_CreateSide->push_back(cell);
    }
    // The effect is remembered by cell so that Recall can hand the same object back to the pool.
    // Every grade but Legend shares the normal effect.
    if (auto* pool = EffectManager::Instance.Get())
        if (engine::GameObject* effect =
                pool->CreateOrGetEffect(type == ::GradeType::Legend ? "FX_Spon_Legend" : "FX_Spon_Normal", World(cell)))
            mCreateEffect[cell] = engine::Ref<engine::GameObject>(effect);
    // Comes after the push, so the board receives lists that already hold the new cell.
    if (auto* board = TileMapManager::Instance.Get()) board->SetupTiles(mList_CreateSide, mList_CreateWay, cell, isWay);
    return true;
}

// Undoes Build step by step. Whether the cell is path or side is read from the built list that
// holds it, so the recall takes the same branch the build took.
bool TileMapInfo::Recall(engine::Vector3Int cell, bool countSummon) {
    // A cell without a build mark (a double recall, a dead animal's old cell) gives nothing back:
    // it would add a summon and put the cell, even a path cell, among the free side cells.
    bool isWay = Contains(*mList_CreateWay, cell);
    if (!isWay && !Contains(*mList_CreateSide, cell)) {
        engine::Log::Warning("TileMapInfo: cell " + CellText(cell) + " holds no build mark; the recall is ignored");
        return false;
    }
    if (countSummon) {
        if (BattleInfoBase* info = BoardRules::NextBattle()) ++info->SummonCount;
        if (BattleHooks::RecallCreateTile) BattleHooks::RecallCreateTile(World(cell));
    }
    if (isWay) {
        std::erase(*mList_CreateWay, cell);
    } else {
        // Build draws a tile for side cells only, so only this branch has one to take off.
        if (auto* create = mTile_Create.Get()) create->SetTile(cell, {});
        std::erase(*mList_CreateSide, cell);
    }
    // The entry must go along with the effect: left behind, it would keep HasCreateEffect true for
    // a free cell and hold on to an object the pool may give out again.
    if (auto found = mCreateEffect.find(cell); found != mCreateEffect.end()) {
        if (auto* pool = EffectManager::Instance.Get()) pool->ReturnToPool(found->second.Get());
        mCreateEffect.erase(found);
    }
    if (auto* board = TileMapManager::Instance.Get())
        board->SetupRecallTiles(mList_CreateSide, mList_CreateWay, cell, isWay);
    return true;
}

// A move is a recall followed by a build. Freeing the old cell first means a drop on the same cell
// is not refused as already built, and the summon count comes out even: 5, then 6, then 5. If the
// animal died during the drag, the old cell is still freed but nothing is built.
void TileMapInfo::MoveTiles(engine::Vector3Int beforePos, engine::Vector3Int afterPos, BattleUnit* controller) {
    Recall(beforePos, true);
    // An animal freed since counts as dead.
    if (!controller || controller->IsDead()) return;
    const AnimalProto* row = controller->AnimalRow();
    // An animal without a table row is built with the Normal effect rather than losing its mark.
    Build(afterPos, row ? row->GradeType : ::GradeType::Normal, true);
    if (auto* pool = EffectManager::Instance.Get()) pool->CreateOrGetEffect("FX_Clean_Ground", World(afterPos), 0.5f, true);
}
