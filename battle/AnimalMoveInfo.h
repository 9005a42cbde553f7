// The argument of BATTLE_MOVE_SUMMON: an animal dragged from one cell to another
// (AnimalController::MoveInfo is this record).
#pragma once
#include "battle/BattleUnit.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

struct AnimalMoveInfo {
    engine::Vector3Int BeforePos;
    engine::Vector3Int AfterPos;
    engine::Ref<BattleUnit> Controller;
};
