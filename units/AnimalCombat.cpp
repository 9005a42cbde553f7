// An animal's fighting: the Attacker's attack routine and blows, the Helper's heal routine and heals,
// and the own-skill counter that fires the card's animal skill after a set number of events.
#include "battle/BattleGeometry.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/EffectManager.h"
#include "battle/SpineManager.h"
#include "data/DataManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/MonsterController.h"
#include "units/MonsterManager.h"

int AnimalController::CurrentSkillId() const { return mHasRow ? mData.CurrentAnimalSkillID() : 0; }

bool AnimalController::IsPrioritySlow() const {
    int id = CurrentSkillId();
    const SkillProto* skill = id ? DataManager::Skills().Find(id) : nullptr;
    return skill && (skill->SkillType == SkillType::Summon_MoveSlow || skill->SkillType == SkillType::Summon_Ice);
}

void AnimalController::FindAttackTargets() {
    mList_Targets.clear();
    if (auto* monsters = MonsterManager::Instance.Get())
        monsters->GetPossibleAttackMonster(*this, mTargetCount, IsPrioritySlow(), mList_Targets);
}

void AnimalController::FindHealTargets() {
    mList_HealTargets.clear();
    if (auto* animals = AnimalManager::Instance.Get()) animals->GetPossibleHealAnimal(*this, mTargetCount, mList_HealTargets);
}

namespace {
// Whether a target of the list died, lives another life or left the range.
template <typename Unit>
bool AnyLost(const std::vector<UnitHandle<Unit>>& targets, engine::Vector3 from, float range) {
    for (const auto& handle : targets) {
        Unit* target = handle.Get();
        if (!target || target->IsDead() || !ExtensionComponents::IsCanAttackPossible(from, target->Position(), range))
            return true;
    }
    return false;
}
}  // namespace

bool AnimalController::FindFightTargets(bool heal) {
    if (heal) {
        FindHealTargets();
        return !mList_HealTargets.empty();
    }
    FindAttackTargets();
    return !mList_Targets.empty();
}

// One blow or heal: waits out the delay, looks again once if a target is gone, faces the first
// target and plays the attack (the blow itself lands with its event). mStruck tells how it went.
engine::Routine AnimalController::CoStrike(bool heal) {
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

// The Attacker's and the Helper's routine outside reverse-type battles: idles through a drag, then
// strikes (or heals) whatever is in range, over and over.
engine::Routine AnimalController::CoFightLoop(bool heal) {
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

engine::Routine AnimalController::CoAttackToTarget() { return CoFightLoop(false); }
engine::Routine AnimalController::CoWaitHeal() { return CoFightLoop(true); }

// Every event of the animation being played lands here; the Helper's go on to Heal.
void AnimalController::Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) {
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
        MonsterController* target = mList_Targets[i].Get();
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

void AnimalController::Heal(engine::TrackEntry& /*entry*/, const engine::SkeletonEvent& /*event*/) {
    CheckCanUseSkill(mList_HealTargets);
    float amount = mDamage + mIsIncreaseAttackBuffDamage;
    auto* effects = EffectManager::Instance.Get();
    for (std::size_t i = 0; i < mList_HealTargets.size(); ++i) {
        AnimalController* target = mList_HealTargets[i].Get();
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
bool AnimalController::CountTowardSkill(bool heal) {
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

void AnimalController::CheckCanUseSkill(const std::vector<UnitHandle<MonsterController>>& targets) {
    int id = CurrentSkillId();
    auto* skill = mSummonSkill.Get();
    if (!skill || id == 0 || !CountTowardSkill(false)) return;
    std::vector<BattleUnit*> list;
    list.reserve(targets.size());
    for (const auto& t : targets)
        if (auto* m = t.Get()) list.push_back(m);
    skill->ActuationSummonSkill(id, std::move(list), SummonTargetList::Monsters);
}

void AnimalController::CheckCanUseSkill(const std::vector<UnitHandle<AnimalController>>& targets) {
    int id = CurrentSkillId();
    auto* skill = mSummonSkill.Get();
    if (!skill || id == 0 || !CountTowardSkill(true)) return;
    std::vector<BattleUnit*> list;
    list.reserve(targets.size());
    for (const auto& t : targets)
        if (auto* a = t.Get()) list.push_back(a);
    skill->ActuationSummonSkill(id, std::move(list), SummonTargetList::PlayerAnimals);
}

void AnimalController::CheckCanUseSkill(BattleUnit* attacker) {
    int id = CurrentSkillId();
    auto* skill = mSummonSkill.Get();
    if (!skill || id == 0 || !CountTowardSkill(false)) return;
    skill->ActuationSummonSkill(id, attacker);
}
