// The player's summoned animal, made from one deck card. Its class decides its behaviour: a Tanker
// stands and takes the monsters' blows, an Attacker attacks monsters in its range, a Helper heals
// wounded animals in its range. It counts its attacks, heals or blows taken and fires the card's
// own skill after a set number of them, can be raised one battle level at a time from its overlay,
// and dies when its hit points run out. Outside reverse-type battles the player may drag it to
// another cell of its kind (AnimalDrag.cpp); in reverse-type battles it walks to a goal instead
// (AnimalReverseWalk.cpp). The animal manager summons, pools, lists and removes the animals.
//
// Events raised: SHOW_ANIMAL_RANGE_TILES (50; arg2 Ref<BattleUnit> of the opened unit, plain to
// hide), SETUP_SKILL_TARGETS (43), BATTLE_RECALL_TILES (51; arg2 the freed engine::Vector3),
// BATTLE_MOVE_SUMMON (53; arg2 shared_ptr<AnimalController::MoveInfo>).
#pragma once
#include <memory>
#include <vector>

#include "battle/AnimalMoveInfo.h"
#include "units/BattleControllerBase.h"

class BattleSummonSkillCalculate;
class MonsterController;
namespace engine {
class MeshRenderer;
}

class AnimalController : public BattleControllerBase {
public:
    using MoveInfo = AnimalMoveInfo;

    BattleUnitKind UnitKind() const override { return BattleUnitKind::Animal; }
    const AnimalProto* AnimalRow() const override { return mHasRow ? &mProtoData : nullptr; }
    float IncreaseAttackBuffDamage() const override { return mIsIncreaseAttackBuffDamage; }
    void SetIncreaseAttackBuffDamage(float value) override { mIsIncreaseAttackBuffDamage = value; }

    void Awake() override;
    void Update() override;
    void SetupData(const CardData& card) override;
    using BattleControllerBase::SetupData;
    void Initialized() override;
    void OnDead() override;
    // A placement preview: the card's row and the object shown, nothing else.
    void SetupTemponary(const CardData& card);

    void HitDamage(float damage) override;
    void HitDamage(BattleUnit* attacker, float damage) override;
    // The Attacker's animation events; Heal is the Helper's.
    void Hit(engine::TrackEntry& entry, const engine::SkeletonEvent& event) override;
    void Heal(engine::TrackEntry& entry, const engine::SkeletonEvent& event);

    // Touches: a tap opens the unit, a drag moves it (AnimalDrag.cpp).
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    // Ends a drag under way as its release would undo it: back to the start cell, white, the
    // battle speed back (unless the battle is paused). Called on death and at the finish.
    void CancelDrag();
    bool IsMoving() const { return mIsMoving; }

    // Starts the class routine again (after a freeze; when the manager resumes all animals).
    void Restart();
    void StopForTutorial();
    // One battle level more for this unit alone (the overlay's upgrade button).
    void UpgradeAliveAnimals();
    void UpgradeOnTutorial();
    // An upgrade's gain as its floating label shows it: the shortest text of the number ("20", "3.5").
    static std::string GainText(float gain);

    const AnimalProto& ProtoData() const { return mProtoData; }
    bool HasRow() const { return mHasRow; }
    const CardData& Data() const { return mData; }
    engine::MeshRenderer* Mesh() const;
    int UpgradeLevel = 0;
    bool IsClick() const;
    int Serial() const { return mSerial; }
    void SetSerial(int serial) { mSerial = serial; }
    // The own-skill counter (tests and the overlay).
    int CurrentActuationCount() const { return mCurrentActuationCount; }
    bool IsReadySkill() const { return mIsReadySkill; }
    float AttackDelay() const { return mAttackDelay; }

    engine::Routine CoAttackToTarget();
    engine::Routine CoWaitHeal();
    engine::Routine CoWaitHitMotion();
    // Reverse-type battles (AnimalReverseWalk.cpp).
    engine::Routine CoPlayReverse();
    engine::Routine CoAttackToTargetForReverse();
    engine::Routine CoWaitHealToTargetForReverse();
    engine::Routine CoPlayMoveForReverse();
    engine::Routine CoPlayMoveForJustMove();

private:
    friend class AnimalManager;
    bool IsReverse() const;
    int CurrentSkillId() const;
    bool IsPrioritySlow() const;
    void FindAttackTargets();
    void FindHealTargets();
    bool FindFightTargets(bool heal);
    // One blow or heal, the routine of the class outside reverse-type battles, and the fight on the
    // way in reverse-type battles (AnimalCombat.cpp, AnimalReverseWalk.cpp).
    engine::Routine CoStrike(bool heal);
    engine::Routine CoFightLoop(bool heal);
    engine::Routine CoFightForReverse(bool heal);
    engine::Routine CoWalkReverse(bool fights);
    // The own-skill counter in its three forms.
    void CheckCanUseSkill(const std::vector<UnitHandle<MonsterController>>& targets);
    void CheckCanUseSkill(const std::vector<UnitHandle<AnimalController>>& targets);
    void CheckCanUseSkill(BattleUnit* attacker);
    bool CountTowardSkill(bool heal);
    void StartClassRoutine();
    void ShowDamageNumber(float damage);
    // The reverse-type path toward a goal (AnimalReverseWalk.cpp).
    void SetupReversePath();
    void ReachReverseEnd();
    void Arrive();
    // The drag's end with its move, or undone (AnimalDrag.cpp).
    void EndDrag();
    void RestoreBattleSpeed();

    AnimalProto mProtoData;
    bool mHasRow = false;
    int mCurrentActuationCount = 0;
    bool mIsReadySkill = false;
    float mIsIncreaseAttackBuffDamage = 0;
    engine::Ref<BattleSummonSkillCalculate> mSummonSkill;
    CardData mData;
    engine::Ref<engine::GameObject> mEffectSouls;
    std::vector<UnitHandle<MonsterController>> mList_Targets;
    std::vector<UnitHandle<AnimalController>> mList_HealTargets;
    engine::Ref<engine::MeshRenderer> mMesh;
    bool mIsMoving = false;
    std::vector<engine::Vector3Int> mList_AlivePos;
    std::vector<engine::Vector3Int> mList_ContionalPos;
    int mSerial = 0;
    bool mGoalReachable = true;  // reverse: the path ends on a goal cell
    bool mStruck = false;         // the last CoStrike struck (or healed)
    float mSetupAttackDelay = 0;  // the delay as set up, synergy cut included: buffs work from it
    engine::Coroutine mCoClass;   // the class routine (or the reverse walk)
};
