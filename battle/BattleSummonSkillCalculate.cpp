/*
 * Carries out the skills of a summoned unit, which is the BattleUnit on the same game object. Each
 * entry point calls Begin to load the skill row and end a use still running, picks its targets,
 * and calls Start, which launches the coroutine that applies the skill. Row, targets and coroutine
 * are kept in members, so one component has one current use at a time. Damage over time and
 * delayed shakes run as separate coroutines and may outlast the use that started them.
 */
#include "battle/BattleSummonSkillCalculate.h"

#include "battle/BattleManager.h"
#include "battle/EffectManager.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Rounding.h"

using engine::Routine;

namespace {

EffectManager* Effects() { return EffectManager::Instance.Get(); }

// statistic x Damage / 100, halves to even.
float Percent(float statistic, const SkillProto& skill) {
    // A statistic of 45 with a Damage of 30 gives 13.5 and so 14; 25 with 50 gives 12.5 and so 12.
    return static_cast<float>(engine::RoundToEven(statistic * skill.Damage / 100.0f));
}

// A side without a roster yields an empty list, and the skill then does nothing. The two helpers
// below do the same.
std::vector<BattleUnit*> Attackers(AnimalRoster* side) {
    return side ? side->GetAnimalsWithType(ClassType::Attacker) : std::vector<BattleUnit*>{};
}
std::vector<BattleUnit*> HighestMonsters(MonsterRoster* side, int count) {
    return side ? side->GetMonsterForHp(count, false) : std::vector<BattleUnit*>{};
}
std::vector<BattleUnit*> HighestAnimals(AnimalRoster* side, int count) {
    return side ? side->GetAnimalForHp(count, false) : std::vector<BattleUnit*>{};
}

bool IsStrike(SkillType type) { return type == SkillType::Summon_Meteor || type == SkillType::Summon_Thunder; }

}  // namespace

BattleUnit* BattleSummonSkillCalculate::Caster() const { return gameObject().GetComponent<BattleUnit>(); }

// On false nothing may be started, so callers return at once. Stopping a running use ends all
// coroutines of this component, including damage over time left from earlier uses.
bool BattleSummonSkillCalculate::Begin(int skillID) {
    // Only a use still running is stopped: a finished one's damage over time runs on.
    if (!mCoroutine_Skills.IsDone()) StopAllCoroutines();
    mCoroutine_Skills = {};
    mLastTargets.clear();
    const SkillProto* row = DataManager::Skills().Find(skillID);
    if (!row) {
        engine::Log::Error("BattleSummonSkillCalculate: no skill row " + std::to_string(skillID));
        return false;
    }
    // A copy, so the entry points can go on using it without holding on to the table's row.
    mLastSkillProto = *row;
    return true;
}

// Stores the units as handles, so one that vanishes while the skill runs reads as null instead of
// dangling. The coroutine gets its own copies of skill and targets, which the next Begin cannot
// clear from under it.
void BattleSummonSkillCalculate::Start(std::vector<BattleUnit*> targets) {
    for (BattleUnit* unit : targets) mLastTargets.emplace_back(unit);
    mCoroutine_Skills = StartCoroutine(CoWaitSkills(engine::Ref<BattleUnit>(Caster()), mLastSkillProto, mLastTargets));
}

// For a single given target. A null target adds nothing, and as the skill is applied once per
// listed unit, even a skill on the caster itself then has no effect.
void BattleSummonSkillCalculate::ActuationSummonSkill(int skillID, BattleUnit* target) {
    if (!Begin(skillID)) return;
    const SkillProto& skill = mLastSkillProto;
    std::vector<BattleUnit*> targets;
    if (skill.SkillType == SkillType::Summon_IncreaseDamageAttackers) {
        targets = Attackers(BattleRosters::Animals());
    } else {
        const int count = skill.TargetCount();
        // The given target takes one of the places, so a count of 3 asks the roster for 2 more. A
        // count of 1 freezes the given target alone.
        if (skill.SkillType == SkillType::Summon_Ice && count > 1)
            if (auto* monsters = BattleRosters::Monsters()) targets = monsters->GetMonsterForHp(count - 1, true);
        if (target) targets.push_back(target);
    }
    Start(std::move(targets));
}

// For a list supplied by the caller, which is used as it stands unless the skill type demands its
// own choice.
void BattleSummonSkillCalculate::ActuationSummonSkill(int skillID, std::vector<BattleUnit*> targets,
                                                      SummonTargetList kind) {
    if (!Begin(skillID)) return;
    const SkillProto& skill = mLastSkillProto;
    const int count = skill.TargetCount();
    // The percentage skill always replaces the list with units picked by HP. Meteor and thunder do
    // so too, except when the list holds the player's animals.
    const bool byHp = skill.SkillType == SkillType::Summon_HighHpEnemyPercentDamage ||
                      (IsStrike(skill.SkillType) && kind != SummonTargetList::PlayerAnimals);
    if (skill.SkillType == SkillType::Summon_IncreaseDamageAttackers)
        targets = Attackers(BattleRosters::Animals());
    else if (byHp && kind == SummonTargetList::EnemyAnimals)
        targets = HighestAnimals(BattleRosters::EnemyAnimals(), count);
    else if (byHp)
        targets = HighestMonsters(BattleRosters::Monsters(), count);
    Start(std::move(targets));
}

// The opponent's counterpart: the rosters are mirrored, so its attackers are the enemy animals and
// its victims by HP are the player's animals or the enemy monsters.
void BattleSummonSkillCalculate::ActuationSummonSkill_PVP(int skillID, std::optional<std::vector<BattleUnit*>> targets,
                                                          SummonTargetList kind) {
    // No list at all leaves a running use untouched, whereas an empty list goes on to Begin and
    // ends it.
    if (!targets) return;
    if (!Begin(skillID)) return;
    const SkillProto& skill = mLastSkillProto;
    const int count = skill.TargetCount();
    const bool healList = kind == SummonTargetList::EnemyAnimals;
    const bool byHp = skill.SkillType == SkillType::Summon_HighHpEnemyPercentDamage ||
                      (IsStrike(skill.SkillType) && !healList);
    std::vector<BattleUnit*> chosen = std::move(*targets);
    if (skill.SkillType == SkillType::Summon_IncreaseDamageAttackers)
        chosen = Attackers(BattleRosters::EnemyAnimals());
    else if (byHp && healList)
        chosen = HighestAnimals(BattleRosters::Animals(), count);
    else if (byHp)
        chosen = HighestMonsters(BattleRosters::EnemyMonsters(), count);
    Start(std::move(chosen));
}

// Applies the skill to each living target in turn. Most types finish without a pause; only meteor
// and thunder wait between targets, which is why caster, target and effect pool are looked up
// again on each pass.
Routine BattleSummonSkillCalculate::CoWaitSkills(engine::Ref<BattleUnit> caster, SkillProto skill,
                                                 std::vector<UnitHandle<BattleUnit>> targets) {
    const auto& name = skill.EffectName;
    for (const auto& ref : targets) {
        BattleUnit* target = ref.Get();
        if (!target || target->IsDead()) continue;
        EffectManager* effects = Effects();
        BattleUnit* self = caster.Get();
        switch (skill.SkillType) {
            case SkillType::Summon_IncreaseDamageSelf:
                // Leaves only the switch, so the loop still goes on to the next target.
                if (!self) break;
                if (effects) effects->CreateOrGetEffect(name, self->Position(), skill.Duration, false);
                // Adds to the buff already held: a caster with 40 damage and a skill Damage of 25
                // gains 10. This happens once per target in the list.
                self->SetIncreaseAttackBuffDamage(self->IncreaseAttackBuffDamage() + Percent(self->Damage(), skill));
                break;
            case SkillType::Summon_PoisonDot:
            case SkillType::Summon_FireDot:
            // One coroutine per target, so all of them take their ticks side by side.
            case SkillType::Summon_BleedingDot: StartCoroutine(CoAttackDotDamage(ref, skill)); break;
            case SkillType::Summon_DamageReflex:
                // Measured by the target's own attack: one with 80 damage and a skill Damage of 25
                // takes 20.
                if (effects) effects->CreateOrGetEffect(target, name, Percent(target->Damage(), skill), false);
                break;
            case SkillType::Summon_Ice:
                if (effects) effects->CreateOrGetEffectWithTime(target, name, 0, false, skill.Duration);
                target->OnFreeze(skill);
                break;
            // Here Damage is passed on as it is, as the strength of the slow, not as a percentage
            // of a statistic.
            case SkillType::Summon_AttackSlow: target->OnAttackSlow(skill, skill.Damage); break;
            case SkillType::Summon_AddHeal:
                if (self)
                    self->SetIncreaseAttackBuffDamage(self->IncreaseAttackBuffDamage() + Percent(self->Damage(), skill));
                break;
            case SkillType::Summon_IncreaseDamageAttackers:
                if (effects) effects->CreateOrGetEffect(name, target->Position(), skill.Duration, false);
                target->SetIncreaseAttackBuffDamage(target->IncreaseAttackBuffDamage() + Percent(target->Damage(), skill));
                break;
            case SkillType::Summon_HighHpEnemyPercentDamage:
                // A share of maximum HP, not of what is left: 15 percent of 1000 is 150, however
                // wounded the target is.
                if (effects) effects->CreateOrGetEffect(target, name, Percent(target->MaxHp(), skill), false);
                break;
            case SkillType::Summon_MoveSlow:
                if (effects) effects->CreateOrGetEffectWithTime(target, name, 0, false, skill.Duration);
                target->OnMoveSlow(skill, skill.Damage);
                break;
            case SkillType::Summon_SelfHeal:
                // Negative, so it heals: 25 percent of a maximum of 200 HP gives -50, applied to
                // the caster.
                if (self && effects) effects->CreateOrGetEffect(name, self, -Percent(self->MaxHp(), skill), false);
                break;
            case SkillType::Summon_Meteor:
                // Flat damage straight from the row, with no statistic involved; thunder below
                // does the same.
                if (effects) effects->CreateOrGetEffect(target, name, skill.Damage, true);
                // Runs apart from the loop, because the shake at 0.6 seconds comes after the next
                // target's strike at 0.4.
                StartCoroutine(CoWaitDelayShake(0.6f));
                co_await engine::WaitForSeconds(0.4f);
                break;
            case SkillType::Summon_Thunder:
                if (effects) effects->CreateOrGetEffect(target, name, skill.Damage, true);
                if (auto* manager = BattleManager::Instance.Get()) manager->ShakeCameara(CameraShake::Low);
                co_await engine::WaitForSeconds(0.4f);
                break;
            default: break;
        }
    }
    // Marks the use as finished. Begin then finds nothing running and leaves the damage over time
    // started above to play out.
    mCoroutine_Skills = {};
}

Routine BattleSummonSkillCalculate::CoAttackDotDamage(UnitHandle<BattleUnit> target, SkillProto skill) {
    BattleUnit* unit = target.Get();
    if (!unit) co_return;
    if (auto* effects = Effects()) effects->CreateOrGetEffectWithTime(unit, skill.EffectName, 0, false, skill.Duration);
    // A Duration of 3 with 6 ticks gives 0.5 seconds. With a count of 0 the division is avoided
    // and no tick follows.
    const float interval = skill.DotAttackCount > 0 ? skill.Duration / static_cast<float>(skill.DotAttackCount) : 0;
    // Must be set before the loop, which stops as soon as it finds the mark cleared.
    unit->SetGetDotDamage(true);
    for (int remaining = skill.DotAttackCount; remaining > 0; --remaining) {
        unit = target.Get();
        // Tested before each tick: a unit that is gone or dead, or whose mark was cleared during
        // the wait, ends the damage early. The first tick falls at once.
        if (!unit || !unit->IsGetDotDamage() || unit->IsDead()) co_return;
        unit->HitDamage(skill.Damage);
        co_await engine::WaitForSeconds(interval);
    }
}

// Separate from the skill coroutine so that the strikes keep their own rhythm. The manager is
// looked up after the wait, since it may have gone by then.
Routine BattleSummonSkillCalculate::CoWaitDelayShake(float time) {
    co_await engine::WaitForSeconds(time);
    if (auto* manager = BattleManager::Instance.Get()) manager->ShakeCameara(CameraShake::Low);
}
