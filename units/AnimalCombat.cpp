// An animal's fighting, on either side: the Attacker's attack routine and blows, the Helper's heal
// routine and heals, and the own-skill counter that fires the card's animal skill after a set
// number of events.
#include "battle/BattleGeometry.h"
#include "battle/EffectManager.h"
#include "battle/SpineManager.h"
#include "data/DataManager.h"
#include "units/AnimalUnit.h"

int AnimalUnit::CurrentSkillId() const { return mHasRow ? mData.CurrentAnimalSkillID() : 0; }

bool AnimalUnit::IsPrioritySlow() const {
    int id = CurrentSkillId();
    const SkillProto* skill = id ? DataManager::Skills().Find(id) : nullptr;
    return skill && (skill->SkillType == SkillType::Summon_MoveSlow || skill->SkillType == SkillType::Summon_Ice);
}

namespace {
// Whether a target of the list died, lives another life or left the range.
template <typename Handle>
bool AnyLost(const std::vector<Handle>& targets, engine::Vector3 from, float range) {
    for (const auto& handle : targets) {
        auto* target = handle.Get();
        if (!target || target->IsDead() || !ExtensionComponents::IsCanAttackPossible(from, target->Position(), range))
            return true;
    }
    return false;
}
}  // namespace

bool AnimalUnit::FindFightTargets(bool heal) {
    if (heal) {
        FindHealTargets();
        return !mList_HealTargets.empty();
    }
    FindAttackTargets();
    return !mList_Targets.empty();
}

engine::Routine AnimalUnit::CoStrike(bool heal) {
    mStruck = false;
    while (!mCanAttack) co_await engine::NextFrame();
    float range = static_cast<float>(mProtoData.AttackRange);
    bool lost = heal ? AnyLost(mList_HealTargets, Position(), range) : AnyLost(mList_Targets, Position(), range);
    if (lost && !FindFightTargets(heal)) co_return;
    BattleUnit* first = heal ? static_cast<BattleUnit*>(mList_HealTargets.front().Get()) : mList_Targets.front().Get();
    UpdateDirection(first);
    mActiveType = BattleActiveType::Attack;
    if (auto* spine = SpineManager::Instance.Get(); spine && mSkeleton.Get())
        co_await spine->WaitForAnimation(mSkeleton.Get(), BattleActiveType::Attack, BattleActiveType::Idle, true);
    if (mActiveType == BattleActiveType::Dead) co_return;
    mCanAttack = false;
    mActiveType = BattleActiveType::Idle;
    mStruck = true;
}

engine::Routine AnimalUnit::CoFight(bool heal) {
    while (mActiveType != BattleActiveType::Dead) {
        while (mIsMoving) co_await engine::NextFrame();
        if (FindFightTargets(heal)) {
            co_await CoStrike(heal);
            if (mActiveType == BattleActiveType::Dead) co_return;
        }
        mActiveType = BattleActiveType::Idle;
        co_await engine::NextFrame();
    }
}

// Every event of the animation being played lands here; the Helper's go on to Heal.
void AnimalUnit::Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
    if (!mHasRow) return;
    if (mProtoData.ClassType == ClassType::Helper) {
        Heal(entry, event);
        return;
    }
    if (mProtoData.ClassType != ClassType::Attacker) return;
    CheckCanUseSkill(mList_Targets);
    float amount = mDamage + mIsIncreaseAttackBuffDamage;
    auto* effects = EffectManager::Instance.Get();
    for (std::size_t i = 0; i < mList_Targets.size(); ++i) {
        BattleUnit* target = mList_Targets[i].Get();
        // A target that died (or is already another life of its object) is not struck again.
        if (!target || target->IsDead()) continue;
        bool sound = i == 0;
        if (mProtoData.AttackRange > 1) {
            if (effects)
                effects->CreateOrGetMissile(this, target, static_cast<int>(amount), sound);
            else
                target->HitDamage(this, amount);
        } else if (mProtoData.SplashType == SplashType::Impossible) {
            engine::Vector3 at = target->Position();
            target->HitDamage(this, amount);
            if (effects) effects->CreateOrGetEffect(mProtoData.EffectName, at, 0.0f, sound);
        } else if (effects) {
            effects->CreateOrGetEffect(mProtoData.EffectName, target, amount, sound);
        } else {
            target->HitDamage(this, amount);
        }
    }
    mIsIncreaseAttackBuffDamage = 0;
}

void AnimalUnit::Heal(engine::TrackEntry& /*entry*/, const engine::SkeletonEvent& /*event*/) {
    CheckCanUseSkill(mList_HealTargets);
    float amount = mDamage + mIsIncreaseAttackBuffDamage;
    auto* effects = EffectManager::Instance.Get();
    for (std::size_t i = 0; i < mList_HealTargets.size(); ++i) {
        AnimalUnit* target = mList_HealTargets[i].Get();
        if (!target || target->IsDead()) continue;
        engine::Vector3 at = target->Position();
        target->HitDamage(-amount);
        if (effects) effects->CreateOrGetEffect(mProtoData.EffectName, at, 0.0f, i == 0);
    }
    mIsIncreaseAttackBuffDamage = 0;
}

// ---- the own-skill counter --------------------------------------------------------------------------

// Counts one event; true when the skill fires on it. Attacks and blows fire on events N+1, 2N+2, ...;
// heals count the firing event too and fire on N+1, 2N+1, ...
bool AnimalUnit::CountTowardSkill(bool heal) {
    int n = mProtoData.SkillActuationCount;
    if (n <= 0) return true;
    bool fire = false;
    if (mIsReadySkill) {
        mCurrentActuationCount = 0;
        mIsReadySkill = false;
        fire = true;
        if (!heal) return true;
    }
    mCurrentActuationCount += 1;
    mIsReadySkill = mCurrentActuationCount >= n;
    return fire;
}

namespace {
template <typename Handle>
std::vector<BattleUnit*> Living(const std::vector<Handle>& targets) {
    std::vector<BattleUnit*> list;
    list.reserve(targets.size());
    for (const auto& t : targets)
        if (auto* unit = t.Get()) list.push_back(unit);
    return list;
}
}  // namespace

void AnimalUnit::CheckCanUseSkill(const std::vector<UnitHandle<BattleUnit>>& targets) {
    int id = CurrentSkillId();
    if (!mSummonSkill.Get() || id == 0 || !CountTowardSkill(false)) return;
    FireSkill(id, Living(targets), AttackTargetKind());
}

void AnimalUnit::CheckCanUseSkill(const std::vector<UnitHandle<AnimalUnit>>& targets) {
    int id = CurrentSkillId();
    if (!mSummonSkill.Get() || id == 0 || !CountTowardSkill(true)) return;
    FireSkill(id, Living(targets), HealTargetKind());
}

void AnimalUnit::CheckCanUseSkill(BattleUnit* attacker) {
    int id = CurrentSkillId();
    if (!mSummonSkill.Get() || id == 0 || !CountTowardSkill(false)) return;
    FireSkill(id, attacker);
}
