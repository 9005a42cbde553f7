// A summoned animal on either side of the board: the player's (AnimalController) and, in a versus
// battle, the opponent's (PVPEnemyAnimalController). Made from one deck card, its class decides its
// behaviour: a Tanker stands and takes the monsters' blows, an Attacker attacks in its range, a
// Helper heals its own side's wounded animals. It counts its attacks, heals or blows taken and fires
// the card's own skill after a set number of them, can be raised one battle level at a time, and dies
// when its hit points run out.
//
// What differs by side is asked of the kind: its stat formulas and the battle level a new life is
// read at, which manager finds its attack and heal targets, how its own skill is fired, what its HUD
// shows and what its death tells its manager. Everything else (timers, buffs, the attack and heal
// routines, blows, heals, the own-skill counter, the hurt motion, upgrades) is this class's.
//
// Targets are held with their life (UnitHandle): a target that died or lives another life is never
// struck.
#pragma once
#include <string>
#include <vector>

#include "battle/BattleSummonSkillCalculate.h"
#include "units/BattleControllerBase.h"

namespace engine {
class MeshRenderer;
}

class AnimalUnit : public BattleControllerBase {
public:
    const AnimalProto* AnimalRow() const override { return mHasRow ? &mProtoData : nullptr; }
    float IncreaseAttackBuffDamage() const override { return mIsIncreaseAttackBuffDamage; }
    void SetIncreaseAttackBuffDamage(float value) override { mIsIncreaseAttackBuffDamage = value; }

    void Awake() override;
    void Update() override;
    // A new life of that card: stats from the side's formulas, the ghost, the class routine.
    void SetupData(const CardData& card) override;
    using BattleControllerBase::SetupData;
    void Initialized() override;
    void OnDead() override;

    void HitDamage(float damage) override;
    void HitDamage(BattleUnit* attacker, float damage) override;
    // The animation events: an Attacker's blows; a Helper's go on to Heal; a Tanker's do nothing.
    void Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) override;
    void Heal(engine::TrackEntry& entry, const engine::SkeletonEvent& event);

    // Whether the selected skill card may be aimed at this unit (the own-skill counter's forms
    // below share the name).
    using BattleControllerBase::CheckCanUseSkill;
    // Starts the class routine again (after a freeze; when the manager resumes all animals).
    void Restart();
    // One battle level more for this unit alone.
    void UpgradeAliveAnimals();
    // An upgrade's gain as its floating label shows it: the shortest text of the number ("20", "3.5").
    static std::string GainText(float gain);

    const AnimalProto& ProtoData() const { return mProtoData; }
    bool HasRow() const { return mHasRow; }
    const CardData& Data() const { return mData; }
    engine::MeshRenderer* Mesh() const;
    int UpgradeLevel = 0;
    bool IsMoving() const { return mIsMoving; }
    // The serial number of this life, given by the manager (the trace's name of the unit).
    int Serial() const { return mSerial; }
    void SetSerial(int serial) { mSerial = serial; }
    // The own-skill counter (tests and the overlay).
    int CurrentActuationCount() const { return mCurrentActuationCount; }
    bool IsReadySkill() const { return mIsReadySkill; }
    float AttackDelay() const { return mAttackDelay; }
    // The current attack and heal targets, as the unit holds them.
    const std::vector<UnitHandle<BattleUnit>>& Targets() const { return mList_Targets; }
    const std::vector<UnitHandle<AnimalUnit>>& HealTargets() const { return mList_HealTargets; }

    // The Attacker's and the Helper's routines: find targets, wait for the delay, check them, play
    // the attack (whose events land the blows or heals), and again.
    engine::Routine CoAttackToTarget() { return CoFight(false); }
    engine::Routine CoWaitHeal() { return CoFight(true); }
    engine::Routine CoWaitHitMotion();

protected:
    // ---- the side's answers ----
    // Maximum hit points and damage of this card at a battle level, and a synergy's value for it.
    virtual float HpStats(int upgradeLevel) const = 0;
    virtual float DamageStats(int upgradeLevel) const = 0;
    virtual float SynergyValue(SynergyBuffType type) const = 0;
    // The battle level a new life's stats are read at.
    virtual int SetupUpgradeLevel() const = 0;
    // The battle level the damage buff works from.
    virtual int BuffUpgradeLevel() const { return UpgradeLevel; }
    // Fill mList_Targets / mList_HealTargets from the side's managers.
    virtual void FindAttackTargets() = 0;
    virtual void FindHealTargets() = 0;
    // Which units the attack and heal lists hold, for the own skill.
    virtual SummonTargetList AttackTargetKind() const = 0;
    virtual SummonTargetList HealTargetKind() const = 0;
    // Fires the own skill at the event's targets: a list of attack or heal targets, or the unit
    // whose blow it took.
    virtual void FireSkill(int skillId, std::vector<BattleUnit*> targets, SummonTargetList kind) = 0;
    virtual void FireSkill(int skillId, BattleUnit* attacker) = 0;
    // The slow records are timed on this side.
    virtual bool TimesSlows() const { return false; }
    virtual bool IsReverse() const { return false; }
    // Starts the routine of the unit's class (none for a Tanker).
    virtual void StartClassRoutine();
    // A new life's first state and path (Idle, standing, unless the kind walks).
    virtual void PrepareWalk() { mActiveType = BattleActiveType::Idle; }
    // The side's animals take their draw order from their rows on the board.
    virtual void OrderOnBoard() {}
    // The end of a set-up, after the class routine started.
    virtual void AfterSetup() {}

    int CurrentSkillId() const;
    bool IsPrioritySlow() const;
    // Reads the attack (or heal) targets; true when there are any.
    bool FindFightTargets(bool heal);
    // One blow or heal: waits out the delay, looks again once if a target is gone, faces the first
    // target and plays the attack (the blow itself lands with its event). mStruck tells how it went.
    engine::Routine CoStrike(bool heal);
    // The own-skill counter in its three forms.
    void CheckCanUseSkill(const std::vector<UnitHandle<BattleUnit>>& targets);
    void CheckCanUseSkill(const std::vector<UnitHandle<AnimalUnit>>& targets);
    void CheckCanUseSkill(BattleUnit* attacker);
    bool CountTowardSkill(bool heal);
    void ShowDamageNumber(float damage);
    // The Attacker's and the Helper's routine: idles through a drag, then strikes (or heals)
    // whatever is in range, over and over.
    engine::Routine CoFight(bool heal);

    AnimalProto mProtoData;
    bool mHasRow = false;
    int mCurrentActuationCount = 0;
    bool mIsReadySkill = false;
    float mIsIncreaseAttackBuffDamage = 0;
    engine::Ref<BattleSummonSkillCalculate> mSummonSkill;
    CardData mData;
    engine::Ref<engine::GameObject> mEffectSouls;
    std::vector<UnitHandle<BattleUnit>> mList_Targets;
    std::vector<UnitHandle<AnimalUnit>> mList_HealTargets;
    engine::Ref<engine::MeshRenderer> mMesh;
    bool mIsMoving = false;
    int mSerial = 0;
    bool mStruck = false;         // the last CoStrike struck (or healed)
    float mSetupAttackDelay = 0;  // the delay as set up, synergy cut included: buffs and slows work from it
    engine::Coroutine mCoClass;   // the class routine (or the reverse walk)
};
