/*
 * Applies a monster's skill to the animals near it in two steps: PlayingSkill picks the targets
 * and stores them with the skill type, and CalculateSkills shakes the camera and applies the
 * effects to what was stored. Both derive the reach from the same table, so target choice and
 * effect agree. The borrowed card rows are looked up once and kept for later skills.
 */
#include "battle/BattleMonsterSkillCalculate.h"

#include "battle/BattleManager.h"
#include "battle/EffectManager.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"

namespace {

// How many animals a skill reaches, and whether it is an ice skill (else a clear skill).
struct Reach {
    // Zero marks a type that has no skill here; it gets no targets and no effects.
    int count = 0;
    bool ice = false;
};

Reach ReachOf(MonsterSkillType type) {
    switch (type) {
        case MonsterSkillType::Summon_Clear_1: return {1, false};
        case MonsterSkillType::Summon_Clear_3: return {3, false};
        case MonsterSkillType::Summon_Clear_5: return {5, false};
        case MonsterSkillType::Summon_Ice_3: return {3, true};
        case MonsterSkillType::Summon_Ice_5: return {5, true};
        case MonsterSkillType::Summon_Ice_7: return {7, true};
        default: return {};
    }
}

// Enough to kill any unit: 2 to the power 31.
constexpr float CLEAR_DAMAGE = 2147483648.0f;

}  // namespace

void BattleMonsterSkillCalculate::Start() { FindSkillRows(); }

// Keeps a copy of the first matching row in table order; a row already set is left alone. The flag
// is raised even when nothing matches, so the table is not scanned again.
void BattleMonsterSkillCalculate::FindSkillRows() {
    mRowsFound = true;
    for (const auto& [id, row] : DataManager::Skills()) {
        if (!mIceSkillProto && row.SkillType == SkillType::Card_Ice) mIceSkillProto = row;
        if (!mMeteorSkillProto && row.SkillType == SkillType::Card_Meteor) mMeteorSkillProto = row;
    }
}

void BattleMonsterSkillCalculate::PlayingSkill(MonsterSkillType type, MonsterType monsterType) {
    // Covers a skill fired before Start has run.
    if (!mRowsFound) FindSkillRows();
    mList_Targets.clear();
    mSkillType = type;
    const Reach reach = ReachOf(type);
    // The opponent's boss strikes the opponent's animals; every other monster the player's.
    const bool opponentSide = monsterType == MonsterType::EnemyBoss;
    AnimalRoster* animals = opponentSide ? BattleRosters::EnemyAnimals() : BattleRosters::Animals();
    if (reach.count > 0 && animals) {
        // Attackers are preferred only when an ice skill strikes the player's animals; the
        // opponent's boss passes false even for ice.
        const bool attackersFirst = reach.ice && !opponentSide;
        for (BattleUnit* unit : animals->GetAnimalListClosedConditionPos(transform().Position(), reach.count, attackersFirst))
            mList_Targets.emplace_back(unit);
    }
    CalculateSkills();
}

void BattleMonsterSkillCalculate::CalculateSkills() {
    if (auto* manager = BattleManager::Instance.Get()) manager->ShakeCameara(CameraShake::Middle);
    const Reach reach = ReachOf(mSkillType);
    if (reach.count == 0) return;
    // Without the borrowed row the skill only shakes the camera.
    const std::optional<SkillProto>& row = reach.ice ? mIceSkillProto : mMeteorSkillProto;
    EffectManager* effects = EffectManager::Instance.Get();
    if (!row || !effects) return;
    bool first = true;
    for (const auto& ref : mList_Targets) {
        BattleUnit* target = ref.Get();
        // A target can be gone by the time its handle is read.
        if (!target) continue;
        if (reach.ice) {
            effects->CreateOrGetEffectWithTime(target, row->EffectName, 0, first, row->Duration);
            target->OnFreeze(*row);
        } else {
            // The damage travels with the effect call; unlike the ice branch, nothing is called on
            // the target itself.
            effects->CreateOrGetEffect(target, row->EffectName, CLEAR_DAMAGE, false);
        }
        // Reached only for a live target, so a skipped handle does not use up the first-target
        // flag.
        first = false;
    }
}
