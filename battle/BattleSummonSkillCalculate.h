// The skills of summoned animals: a component beside every animal's unit controller (the player's
// and, in versus battles, the opponent's). When the unit decides its skill fires it calls one of the
// ActuationSummonSkill forms with its card's skill and the units it is dealing with; the component
// picks the final targets for the skill's type and walks them in a routine: damage in percent of a
// unit's statistics, freezes and slows, damage over time, buffs of the caster or of the Attackers,
// a self heal, a meteor or thunder strike with a camera shake. The caster is the BattleUnit on the
// same object.
//
// A new use stops the previous one only while its routine still runs (with the damage over time
// and shakes it started); a finished use's ticks run on.
#pragma once
#include <optional>
#include <vector>

#include "battle/BattleUnit.h"
#include "data/UnitRows.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// Which units a target list holds, as the forms' callers know it.
enum class SummonTargetList { Monsters = 0, PlayerAnimals = 1, EnemyAnimals = 2, EnemyMonsters = 3 };

class BattleSummonSkillCalculate : public engine::Component {
public:
    // One unit (the player's and the opponent's animals).
    void ActuationSummonSkill(int skillID, BattleUnit* target);
    // A list of the player's animals' dealings: monsters, their heal targets, or the opponent's
    // animals in a versus battle.
    void ActuationSummonSkill(int skillID, std::vector<BattleUnit*> targets, SummonTargetList kind);
    // An opponent animal's dealings: the opponent's path monsters or its heal targets (the
    // opponent's animals); nothing starts without a list.
    void ActuationSummonSkill_PVP(int skillID, std::optional<std::vector<BattleUnit*>> targets, SummonTargetList kind);

    bool IsSkillRunning() const { return !mCoroutine_Skills.IsDone(); }

    SkillProto mLastSkillProto;
    std::vector<UnitHandle<BattleUnit>> mLastTargets;

private:
    // Stops a still running previous use and takes the skill row; false when there is none.
    bool Begin(int skillID);
    void Start(std::vector<BattleUnit*> targets);
    engine::Routine CoWaitSkills(engine::Ref<BattleUnit> caster, SkillProto skill,
                                 std::vector<UnitHandle<BattleUnit>> targets);
    engine::Routine CoAttackDotDamage(UnitHandle<BattleUnit> target, SkillProto skill);
    engine::Routine CoWaitDelayShake(float time);
    BattleUnit* Caster() const;

    engine::Coroutine mCoroutine_Skills;
};
