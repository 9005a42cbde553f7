// An animal in a reverse-type battle: it draws a goal among the first-wave cells, walks the grid
// path to it cell by cell (an Attacker stopping to attack monsters in its range, a Helper to heal),
// and on arrival leaves the battle and counts one arrival for that goal. With no goal, or no way to
// its goal, it walks as near as it can and stands there, counting nothing.
#include "battle/BattleGeometry.h"
#include "battle/BattleManager.h"
#include "battle/SpineManager.h"
#include "battle/TileMapManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/MonsterController.h"
#include "units/MoveController.h"
#include "units/UnitTrace.h"

void AnimalController::SetupReversePath() {
    mActiveType = BattleActiveType::Move;
    mGoalReachable = false;
    auto* map = TileMapManager::Instance.Get();
    const CellList* goals = map ? &map->List_Wave1Pos() : nullptr;
    if (!goals || goals->empty()) {
        engine::Log::Error("AnimalController: the board has no goal cell; '" + gameObject().Name() + "' stands");
        ClearMovePositions();
        return;
    }
    // The battle's own generator: a run replays from its seed.
    auto* battle = BattleManager::Instance.Get();
    int count = static_cast<int>(goals->size());
    int pick = battle ? battle->Random().Range(0, count) : engine::Random::Range(0, count);
    engine::Vector3Int goal = (*goals)[static_cast<std::size_t>(pick)];
    SetupPath(engine::Vector3{static_cast<float>(goal.x), static_cast<float>(goal.y), static_cast<float>(goal.z)});
    auto* finder = mMoveController.Get();
    mGoalReachable = finder && finder->ReachesTarget();
}

// The walk, cell by cell, an Attacker or a Helper stopping to fight or heal; child routines only
// run when there is something to do (a fight, a step), so a walker allocates nothing from frame to
// frame.
engine::Routine AnimalController::CoWalkReverse(bool fights) {
    bool heal = mProtoData.ClassType == ClassType::Helper;
    while (mActiveType != BattleActiveType::Dead) {
        if (fights && mCanAttack && FindFightTargets(heal)) {
            co_await CoFightForReverse(heal);
            if (mActiveType == BattleActiveType::Dead) co_return;
        }
        if (MovePositionCount() > 0)
            co_await CoStepToNextCell();
        else
            ReachReverseEnd();
        if (mActiveType == BattleActiveType::Dead) co_return;
        co_await engine::NextFrame();
    }
}

// Fighting (or healing) on the way: only when the delay has run out, and for as long as something
// is in range; then the walk goes on.
engine::Routine AnimalController::CoFightForReverse(bool heal) {
    if (!mCanAttack) co_return;  // walks on while its delay runs
    while (mActiveType != BattleActiveType::Dead && FindFightTargets(heal)) {
        co_await CoStrike(heal);
        if (!mStruck || mActiveType == BattleActiveType::Dead) co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine AnimalController::CoAttackToTargetForReverse() { return CoFightForReverse(false); }
engine::Routine AnimalController::CoWaitHealToTargetForReverse() { return CoFightForReverse(true); }

engine::Routine AnimalController::CoPlayMoveForReverse() {
    if (MovePositionCount() == 0) {
        ReachReverseEnd();
        co_return;
    }
    co_await CoStepToNextCell();
}

// The path is used up: at the goal the animal arrives; short of an unreachable goal it stands.
void AnimalController::ReachReverseEnd() {
    if (mGoalReachable) {
        Arrive();
    } else if (mActiveType == BattleActiveType::Move) {
        mActiveType = BattleActiveType::Idle;
        PlayState(BattleActiveType::Idle, true);
    }
}

engine::Routine AnimalController::CoPlayReverse() { return CoWalkReverse(true); }
// A Tanker walks without stopping.
engine::Routine AnimalController::CoPlayMoveForJustMove() { return CoWalkReverse(false); }

void AnimalController::Arrive() {
    auto* battle = BattleManager::Instance.Get();
    // After the finish nothing arrives: the board is being cleared.
    if (!battle || !battle->IsPlayBattle()) return;
    engine::Vector3Int cell = ExtensionComponents::ChangeVector3Int(transform().Position());
    battle->ShakeCameara(CameraShake::Low);
    unit_trace::Line([&] {
        return "goal " + std::to_string(mProtoData.ID) + "#" + std::to_string(mSerial) + " at " + unit_trace::Cell(cell);
    });
    OnDead();
    auto* game = GameInstanceManager::Instance.Get();
    BattleInfoBase* info = game ? game->NextBattleInfo.get() : nullptr;
    if (auto* reverse = dynamic_cast<ReverseBattleInfo*>(info)) {
        if (int* count = reverse->Dic_GoalInfo.Find(cell)) {
            *count += 1;
            battle->UpdateReverseGoalCount();
        }
    } else if (auto* dungeon = dynamic_cast<DailyDungeonBattleInfo*>(info)) {
        if (int* count = dungeon->Dic_GoalInfo.Find(cell)) {
            *count += 1;
            battle->UpdateDailyDungeonGoalCount();
        }
    }
}
