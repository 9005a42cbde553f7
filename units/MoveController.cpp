/*
 * Turns a walker's position and a target into a list of cells to walk. SetupTile runs the whole
 * search and leaves the side-dependent parts to virtual methods: which board to use, which tiles
 * fill it, and where to go when no target is given. The opponent's finder overrides those and
 * shares the rest.
 */
#include "units/MoveController.h"

#include "battle/BattleGeometry.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"
#include "units/PathBoard.h"

namespace {
// Built on first use and kept until the program ends. Each search overwrites the board's contents,
// so a walker keeps its route in its own list.
PathBoard& PlayerBoard() {
    static PathBoard board;
    return board;
}
PathBoard& OpponentBoard() {
    static PathBoard board;
    return board;
}
}  // namespace

PathBoard& MoveController::Board() const { return PlayerBoard(); }

bool MoveController::ReadBoard(PathBoard& board) const {
    auto* map = TileMapManager::Instance.Get();
    if (!map) return false;
    // The tiles are read again for each search, so a route follows the map as it is at that
    // moment.
    board.Assign(map->Dic_Tiles());
    return true;
}

std::optional<engine::Vector3> MoveController::DefaultTarget() const {
    if (auto* shaman = BattleRosters::PlayerShaman()) return shaman->Position();
    return std::nullopt;
}

bool MoveController::KeepsTargetCell() const {
    auto* game = GameInstanceManager::Instance.Get();
    // Without a game instance the battle counts as not reversed, and the target cell is dropped.
    return game && game->IsReverseBattleInfo();
}

PathBoard& EnemyMoveController::Board() const { return OpponentBoard(); }

bool EnemyMoveController::ReadBoard(PathBoard& board) const {
    auto* map = TileMapManager::Instance.Get();
    if (!map) return false;
    board.Assign(map->Dic_EnemyTiles());
    return true;
}

// The opponent's shaman stands on the opponent's shaman cell.
std::optional<engine::Vector3> EnemyMoveController::DefaultTarget() const {
    auto* map = TileMapManager::Instance.Get();
    if (!map) return std::nullopt;
    engine::Vector3Int c = map->EnemySummonerPos;
    return engine::Vector3{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

void MoveController::SetupTile(std::optional<engine::Vector3> target) {
    // The count rises and the old route is cleared before anything can fail, so a walker can tell
    // that its place in the previous list no longer holds.
    ++mSearchCount;
    list_TotalPos.clear();
    mReachesTarget = false;
    if (!target) target = DefaultTarget();
    PathBoard& board = Board();
    if (!target || !ReadBoard(board)) {
        engine::Log::Error("MoveController: no board or no target to walk to for '" + gameObject().Name() + "'");
        return;
    }
    startPos = ExtensionComponents::ChangeVector3Int(transform().Position());
    endPos = ExtensionComponents::ChangeVector3Int(*target);
    // From (0, 0) to (3, 0) on open ground this gives (1, 0), (2, 0), (3, 0), and the last is
    // dropped below unless the target cell is kept.
    mReachesTarget = board.FindPath(startPos, endPos, list_TotalPos);
    if (!mReachesTarget) {
        if (board.FirstNoPathOfThisMap())
            engine::Log::Error("MoveController: no path from (" + std::to_string(startPos.x) + ", " +
                               std::to_string(startPos.y) + ") to (" + std::to_string(endPos.x) + ", " +
                               std::to_string(endPos.y) + ") on this map; walkers stop at the nearest cell");
        // A partial route keeps its last cell, since that is not the target.
        return;
    }
    // Monsters and the path guide stop on the cell before the shaman's.
    if (!KeepsTargetCell() && !list_TotalPos.empty()) list_TotalPos.pop_back();
}
