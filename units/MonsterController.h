// A monster on the player's board. The monster manager places a pooled or new figure on a spawn
// cell and sets it up with its stats; the monster then runs one endless loop: fight the player's
// Tankers within its range, step one cell along its path toward the shaman, cast its skill when it
// has one and it is ready, and again. When its path is used up it strikes the shaman for its row's
// DamageToShaman and dies. In reverse-type battles monsters hold their cells, strike every animal
// that walks past, cast only while the battle is sped up, and come back after a delay once killed.
//
// A monster whose path cannot reach the shaman walks to the reachable cell nearest it and stands
// there fighting; it never strikes the shaman.
//
// Its side is its manager's: the player's MonsterManager, or on the opponent's board of a versus
// battle the EnemyMonsterManager, which answers whose animals it strikes, which shaman it walks to
// and hurts, and whether a boss shakes the camera. EnemyMonsterController is the opponent's kind:
// the same monster on the opponent's board, walking with the opponent's path finder.
#pragma once
#include <vector>

#include "battle/MonsterData.h"
#include "units/BattleControllerBase.h"

class AnimalUnit;
class BattleMonsterSkillCalculate;
class MonsterManager;

class MonsterController : public BattleControllerBase {
public:
    BattleUnitKind UnitKind() const override { return BattleUnitKind::Monster; }

    void SetupData(const MonsterData& data, MonsterType type) override;
    using BattleControllerBase::SetupData;
    void Initialized() override;
    void OnDead() override;
    void OnFreeze(const SkillProto& skill) override;
    void OnDisable() override;
    void Update() override;

    void HitDamage(float damage) override;
    void HitDamage(BattleUnit* attacker, float damage) override;
    void Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) override;
    void UseSkill(engine::TrackEntry& entry, const engine::SkeletonEvent& event);

    // Starts the behaviour loop when none runs.
    void Restart();
    // Stops every routine and forgets the loop; Restart resumes it.
    void StopForTutorial();
    bool IsCanAttackSummoner() const;

    const MonsterData& Data() const { return mData; }
    MonsterType Type() const { return mType; }
    // The serial number of this life, given by the manager (the trace's name of the monster).
    int Serial() const { return mSerial; }
    void SetSerial(int serial) { mSerial = serial; }
    bool IsSkillOn() const { return mIsSkillOn; }
    float SkillTime() const { return mSkillTime; }
    float AttackDelay() const { return mAttackDelay; }
    // The current attack's targets, as the monster holds them.
    const std::vector<UnitHandle<AnimalUnit>>& TargetSummons() const { return mList_TargetSummons; }
    // The manager that placed it (its side).
    void SetManager(MonsterManager* manager);
    MonsterManager* Manager() const;

    engine::Routine CoCreateMonster();
    engine::Routine CoPlayMonsterActive();
    engine::Routine CoAttackToTarget();
    engine::Routine CoMoveToNextPos();
    engine::Routine CoPlayingSkill();

protected:
    void RemoveFromManager() override;
    void OnRoutinesStopped() override;

private:
    void FindTargets();
    bool AnyTargetGone() const;
    void TakeDamage(float damage);
    bool IsReverse() const;
    bool SkillAllowedNow() const;
    void ReachEndOfPath();

    engine::Color mCreateColor{0, 0, 0, 0};
    MonsterData mData;
    MonsterType mType = MonsterType::Monster;
    engine::Coroutine mCoPlayActive;
    engine::Ref<BattleMonsterSkillCalculate> mMonsterSkill;
    bool mIsSkillOn = false;
    float mSkillTime = 0;
    std::vector<UnitHandle<AnimalUnit>> mList_TargetSummons;
    engine::Ref<MonsterManager> mManager;
    int mSerial = 0;
    bool mIsFadingIn = false;
    bool mStanding = false;  // the path ended short of the shaman: fight here, never strike it
};

class EnemyMonsterController : public MonsterController {
public:
    BattleUnitKind UnitKind() const override { return BattleUnitKind::EnemyMonster; }

protected:
    MoveController* AddMoveController() override;
};
