/*
 * Walks a marker along a list of cells, a step per frame. GotoGoal shows and places the object,
 * has SetupTile fill the list, then starts CoWalk, which uses the list up from the front and hides
 * the object once it is empty. The active state doubles as the busy flag, so hiding is what lets
 * the next walk begin.
 */
#include "battle/BattleHelpWay.h"

#include "battle/BattleHooks.h"
#include "engine/Log.h"
#include "engine/Time.h"

GridPathFinder* BattleHelpWay::PathFinder() {
    // The finder is cached after the first success; a failed lookup is tried again on the next
    // call.
    if (auto* finder = mMoveController.Get()) return finder;
    GridPathFinder* finder = GetComponent<GridPathFinder>();
    if (!finder && BattleHooks::AddPathFinder) finder = BattleHooks::AddPathFinder(gameObject());
    mMoveController = engine::Ref<GridPathFinder>(finder);
    return finder;
}

std::optional<engine::Coroutine> BattleHelpWay::GotoGoal(engine::Vector3 startPos) {
    if (gameObject().ActiveSelf()) return std::nullopt;
    gameObject().SetActive(true);
    // Must come before SetupTile, because the path begins at the cell the hint stands on.
    transform().SetPosition(startPos);
    SetupTile();
    return StartCoroutine(CoWalk());
}

void BattleHelpWay::SetupTile() {
    GridPathFinder* finder = PathFinder();
    if (!finder) {
        engine::Log::Error("BattleHelpWay: no path finder on '" + gameObject().Name() + "'");
        mList_MovePosition.clear();
        return;
    }
    finder->SetupTile(std::nullopt);
    mList_MovePosition = finder->List_TotalPos();
}

void BattleHelpWay::SetupLayer(int layer) {
    gameObject().layer = layer;
    for (auto& child : gameObject().Children()) child->layer = layer;
}

engine::Routine BattleHelpWay::CoWalk() {
    while (!mList_MovePosition.empty()) {
        engine::Vector3Int cell = mList_MovePosition.front();
        engine::Vector3 at = transform().Position();
        // Keeps the marker's own z, so the equality test below can come true once MoveTowards
        // lands on the goal.
        engine::Vector3 goal{static_cast<float>(cell.x), static_cast<float>(cell.y), at.z};
        transform().SetPosition(engine::Vector3::MoveTowards(at, goal, mMoveSpeed * engine::Time::DeltaTime()));
        if (transform().Position() == goal) {
            mList_MovePosition.erase(mList_MovePosition.begin());
            if (mList_MovePosition.empty()) break;
        }
        co_await engine::NextFrame();
    }
    gameObject().SetActive(false);
}
