// A monster's battle record: the numbers one spawned monster fights with, made by the stat
// formulas from its row, its level and the mode's increase value (StatusHelper and
// EnemyStatusHelper::GetMonsterApplyStats) and handed to the monster when it is set up.
#pragma once
#include "data/UnitRows.h"

class MonsterData {
public:
    MonsterData() = default;
    MonsterData(const MonsterProto& row, int level) : Level(level), ProtoData(row) {}

    int Level = 0;
    MonsterProto ProtoData;  // a copy: a versus monster row is one of these too
    float MaxHp = 0;
    float AttackDamage = 0;
    float AttackRange = 0;
    float MoveSpeed = 0;
    int TargetCount = 0;
    float AttackDelay = 0;
};
