// Per-level stat lists, computed once per load so battle code reads a level by index.
#pragma once
#include "data/TableSet.h"

namespace StatCurves {

inline constexpr int kMonsterLevels = 1000;

// hp and atk for levels 1..levels: the base values up to the base level, then each level
// adds floor(previous x that level's tier rate).
UnitStatCurve UnitCurve(float maxHp, float attack, int baseLevel, int levels, const GameSettingProto& settings);
std::vector<float> SkillCurve(const SkillProto& skill, int levels, const GameSettingProto& settings);

void SetupMonsterStatus(TableSet& set);
void SetupPVPMonsterStatus(TableSet& set);
void SetupSummonStatus(TableSet& set);
void SetupSkillStatus(TableSet& set);

}  // namespace StatCurves
