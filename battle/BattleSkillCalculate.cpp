/*
 * Carries out one cast of a skill card on its targets. The event handler keeps the cast as the
 * last one and starts a coroutine, which walks the targets in order and switches on the skill
 * type. Amounts are signed: positive ones hurt and negative ones heal, both through the effect
 * pool and through HitDamage. Damage over time and delayed shakes run as coroutines of their own,
 * so the walk over the targets does not wait for them. Units are held as handles and looked up
 * again after a pause, since a unit may be gone by then.
 */
#include "battle/BattleSkillCalculate.h"

#include <any>
#include <cmath>

#include "battle/BattleManager.h"
#include "battle/EffectManager.h"
#include "battle/EnemyStatusHelper.h"
#include "battle/StatusHelper.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/Rounding.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

using engine::Routine;

namespace {

const char* POISON_LOOP_EFFECT = "FX_Poison_Loop";

// Without a battle manager the shake is dropped and the skill goes on.
void Shake(CameraShake type) {
    if (auto* manager = BattleManager::Instance.Get()) manager->ShakeCameara(type);
}

EffectManager* Effects() { return EffectManager::Instance.Get(); }

// The unit skill's damage statistic of the card's side, before the nerf.
float DamageStat(const SkillProto& skill, const CardData& card, SkillUserType user) {
    // An opponent's card reads the opponent's synergies, not the player's.
    return user == SkillUserType::Enemy ? EnemyStatusHelper::GetDamageStats(skill, card.Level)
                                        : StatusHelper::GetDamageStats(skill, card.Level);
}

}  // namespace

void BattleSkillCalculate::Awake() {
    EventManager::Register<&BattleSkillCalculate::OnApplySkillTargets>(this, GAME_EVENT::APPLY_SKILL_TARGETS);
}

void BattleSkillCalculate::OnApplySkillTargets(std::shared_ptr<Event_CommonEventArg> record) {
    if (!record) return;
    // The pointer form of any_cast gives null on another type instead of throwing. The match is
    // exact: a shared_ptr to a const SkillApplication would be ignored too.
    const auto* application = std::any_cast<std::shared_ptr<SkillApplication>>(&record->arg2);
    if (!application || !*application) return;
    mLastSkillData = *application;
    mLastSelectedCard = (*application)->CardData;
    // The coroutine takes its own shared pointer, so a later cast that replaces mLastSkillData
    // leaves this one its data.
    StartCoroutine(CoApplySkillToTarget(mLastSkillData));
}

// A statistic of 25 with a nerf of 0.5 gives 12.5 and so 12, while 27 gives 13.5 and so 14. A card
// without a skill row is worth 0.
int BattleSkillCalculate::SkillValue(const CardData& card, SkillUserType user) {
    const SkillProto* skill = card.SkillProto();
    if (!skill) return 0;
    const auto& settings = DataManager::GameSettings();
    float nerf = user == SkillUserType::Enemy ? settings.PVPEnemySkillNerf : settings.PVPSkillNerf;
    return static_cast<int>(engine::RoundToEven(DamageStat(*skill, card, user) * nerf));
}

Routine BattleSkillCalculate::CoApplySkillToTarget(std::shared_ptr<const SkillApplication> application) {
    if (!application->CardData) co_return;
    const SkillProto* row = application->CardData->SkillProto();
    if (!row) co_return;
    // Row and card are copied because the loop below suspends; after this point nothing is read
    // through the row pointer.
    const SkillProto skill = *row;
    const CardData card = *application->CardData;
    const SkillUserType user = application->SkillUserType;
    const int value = SkillValue(card, user);
    const auto& name = skill.EffectName;

    for (std::size_t i = 0; i < application->Targets.size(); ++i) {
        // Looked up on each pass, as earlier targets may have paused the loop. A target that is
        // gone is skipped together with its pause.
        BattleUnit* target = application->Targets[i].Get();
        EffectManager* effects = Effects();
        if (!target || !effects) continue;
        // Skills that hit all targets at once use this to shake the camera once per cast, not once
        // per target.
        const bool first = i == 0;
        const engine::Vector3 position = target->Position();
        switch (skill.SkillType) {
            // The negated value turns the effect's damage into healing.
            case SkillType::Card_Heal: effects->CreateOrGetEffect(target, name, static_cast<float>(-value), first); break;
            case SkillType::Card_FireBall:
                Shake(skill.ShakeType);
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), true);
                // Spaces out the strikes: three targets are hit at 0, 0.2 and 0.4 seconds, each
                // with its own shake.
                co_await engine::WaitForSeconds(0.2f);
                break;
            case SkillType::Card_ThunderBolt:
                if (first) Shake(skill.ShakeType);
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), first);
                break;
            case SkillType::Card_Ice:
                if (first) Shake(skill.ShakeType);
                effects->CreateOrGetEffectWithTime(target, name, static_cast<float>(value), first, skill.Duration);
                target->OnFreeze(skill);
                break;
            case SkillType::Card_Thunder:
                Shake(skill.ShakeType);
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), true);
                co_await engine::WaitForSeconds(0.5f);
                break;
            case SkillType::Card_AttackSlow:
                if (first) Shake(skill.ShakeType);
                // The value is the strength of the slow and goes to the unit; the effect gets 0,
                // so it deals no damage itself.
                target->OnAttackSlow(skill, static_cast<float>(value));
                effects->CreateOrGetEffectWithTime(target, name, 0, first, skill.Duration);
                break;
            case SkillType::Card_MoveSlow:
                if (first) Shake(skill.ShakeType);
                target->OnMoveSlow(skill, static_cast<float>(value));
                effects->CreateOrGetEffectWithTime(target, name, 0, first, skill.Duration);
                break;
            case SkillType::Card_Bat_Attack: {
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), first);
                // Half the value is given back as healing, in integer arithmetic: 25 * 50 / 100 is
                // 12. This runs for each target, and the receiver is chosen anew each time.
                if (auto* animals = BattleRosters::Animals())
                    if (BattleUnit* tanker = animals->GetLowHpAnimal()) tanker->HitDamage(-static_cast<float>(value * 50 / 100));
                // Only the first target waits for the late shake; the others follow it without
                // further pauses.
                if (first) {
                    co_await engine::WaitForSeconds(0.3f);
                    Shake(skill.ShakeType);
                }
                break;
            }
            case SkillType::Card_Poison:
                if (first) Shake(skill.ShakeType);
                effects->CreateOrGetEffect(name, position, 2, first);
                effects->CreateOrGetEffectWithTime(target, POISON_LOOP_EFFECT, 0, false, skill.Duration);
                // The tick is the statistic itself, without the nerf or the rounding that
                // SkillValue applies. A handle is passed because the ticks go on long after this
                // loop has moved past the target.
                StartCoroutine(CoDamageDot(UnitHandle<BattleUnit>(target), skill, DamageStat(skill, card, user)));
                break;
            case SkillType::Card_Meteor:
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), true);
                // The shake comes later than the pause below ends, hence its own coroutine: two
                // targets are struck at 0 and 0.4 seconds and shake at 0.6 and 1.0.
                StartCoroutine(CoWaitDelayShake(0.6f, skill.ShakeType));
                co_await engine::WaitForSeconds(0.4f);
                break;
            case SkillType::Card_AttackDelay_Buff:
                effects->CreateOrGetEffect(name, position, 0, first);
                target->OnAttackDelayBuff(skill, static_cast<float>(value));
                break;
            case SkillType::Card_AttackDamage_Buff:
                effects->CreateOrGetEffect(name, position, 0, first);
                target->OnAttackDamageBuff(skill, static_cast<float>(value));
                break;
            case SkillType::Card_RockFall:
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), true, 0.5f);
                // With 0.1 seconds between targets the shakes overlap the following strikes: three
                // targets shake at about 0.8, 0.9 and 1.0 seconds.
                StartCoroutine(CoWaitDelayShake(0.8f, skill.ShakeType));
                co_await engine::WaitForSeconds(0.1f);
                break;
            case SkillType::Card_WaterBomb:
                Shake(skill.ShakeType);
                effects->CreateOrGetEffect(target, name, static_cast<float>(value), true);
                co_await engine::WaitForSeconds(0.2f);
                break;
            default: break;
        }
    }
}

Routine BattleSkillCalculate::CoDamageDot(UnitHandle<BattleUnit> target, SkillProto skill, float tick) {
    // A Duration of 5 with 10 ticks gives 0.5 seconds, so the last tick falls at 4.5. A count of 0
    // avoids the division, and the loop then does not run.
    const float interval = skill.DotAttackCount > 0 ? skill.Duration / static_cast<float>(skill.DotAttackCount) : 0;
    for (int remaining = skill.DotAttackCount; remaining > 0; --remaining) {
        BattleUnit* unit = target.Get();
        // Checked before every tick, since the unit may have died or gone during the wait; the
        // remaining ticks are then dropped.
        if (!unit || unit->IsDead()) co_return;
        unit->HitDamage(tick);
        co_await engine::WaitForSeconds(interval);
    }
}

Routine BattleSkillCalculate::CoWaitDelayShake(float time, CameraShake shake) {
    co_await engine::WaitForSeconds(time);
    Shake(shake);
}
