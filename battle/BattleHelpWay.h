// The path hint: a marker that walks the monsters' path from a spawn cell to the cell before the
// shaman, so the player sees where the monsters will go, and hides itself at the end. Its path
// comes from the path finder on the same object (MoveController, through GridPathFinder).
#pragma once
#include <optional>
#include <vector>

#include "battle/GridPathFinder.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"

class BattleHelpWay : public CanvasBehaviour {
public:
    float mMoveSpeed = 5;  // world units per second

    // Nothing (no handle, the walk undisturbed) while the hint is showing; otherwise shows it at
    // startPos, computes its path and starts the walk.
    std::optional<engine::Coroutine> GotoGoal(engine::Vector3 startPos);
    // The path from the hint's cell to the shaman's cell, as the path finder gives it.
    void SetupTile();
    // The hint's object and its direct children go on that object layer.
    void SetupLayer(int layer);

    const std::vector<engine::Vector3Int>& MovePositions() const { return mList_MovePosition; }

private:
    GridPathFinder* PathFinder();
    engine::Routine CoWalk();

    std::vector<engine::Vector3Int> mList_MovePosition;
    engine::Ref<GridPathFinder> mMoveController;
};
