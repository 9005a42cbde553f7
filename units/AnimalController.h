// The player's summoned animal, made from one deck card (its fighting is AnimalUnit's): its stats
// come from the player's formulas at the battle's class level, it attacks the monsters of the
// player's path and heals the player's animals, and the player opens it with a tap, raises it from
// its overlay and, outside reverse-type battles, drags it to another cell of its kind
// (AnimalDrag.cpp); in reverse-type battles it walks to a goal instead (AnimalReverseWalk.cpp). The
// animal manager summons, pools, lists and removes the animals.
//
// Events raised: SHOW_ANIMAL_RANGE_TILES (50; arg2 Ref<BattleUnit> of the opened unit, plain to
// hide), SETUP_SKILL_TARGETS (43), BATTLE_RECALL_TILES (51; arg2 the freed engine::Vector3),
// BATTLE_MOVE_SUMMON (53; arg2 shared_ptr<AnimalController::MoveInfo>).
#pragma once
#include <memory>
#include <vector>

#include "battle/AnimalMoveInfo.h"
#include "units/AnimalUnit.h"

class AnimalController : public AnimalUnit {
public:
    using MoveInfo = AnimalMoveInfo;

    BattleUnitKind UnitKind() const override { return BattleUnitKind::Animal; }

    void OnDead() override;
    // A placement preview: the card's row and the object shown, nothing else.
    void SetupTemponary(const CardData& card);

    // Touches: a tap opens the unit, a drag moves it (AnimalDrag.cpp).
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    // Ends a drag under way as its release would undo it: back to the start cell, white, the
    // battle speed back (unless the battle is paused). Called on death and at the finish.
    void CancelDrag();

    void StopForTutorial();
    void UpgradeOnTutorial();
    bool IsClick() const;

    // Reverse-type battles (AnimalReverseWalk.cpp).
    engine::Routine CoPlayReverse();
    engine::Routine CoAttackToTargetForReverse();
    engine::Routine CoWaitHealToTargetForReverse();
    engine::Routine CoPlayMoveForReverse();
    engine::Routine CoPlayMoveForJustMove();

protected:
    float HpStats(int upgradeLevel) const override;
    float DamageStats(int upgradeLevel) const override;
    float SynergyValue(SynergyBuffType type) const override;
    int SetupUpgradeLevel() const override;
    int BuffUpgradeLevel() const override;
    void FindAttackTargets() override;
    void FindHealTargets() override;
    SummonTargetList AttackTargetKind() const override { return SummonTargetList::Monsters; }
    SummonTargetList HealTargetKind() const override { return SummonTargetList::PlayerAnimals; }
    void FireSkill(int skillId, std::vector<BattleUnit*> targets, SummonTargetList kind) override;
    void FireSkill(int skillId, BattleUnit* attacker) override;
    bool IsReverse() const override;
    void StartClassRoutine() override;
    void PrepareWalk() override;
    void OrderOnBoard() override;
    void RemoveFromManager() override;

private:
    friend class AnimalManager;
    // The battle's class level of this unit's class.
    int ClassUpgradeLevel() const;
    // The walk toward the goal in reverse-type battles, fighting on the way (AnimalReverseWalk.cpp).
    engine::Routine CoWalkReverse(bool fights);
    engine::Routine CoFightForReverse(bool heal);
    // The reverse-type path toward a goal (AnimalReverseWalk.cpp).
    void SetupReversePath();
    void ReachReverseEnd();
    void Arrive();
    // The drag's end with its move, or undone (AnimalDrag.cpp).
    void EndDrag();
    void RestoreBattleSpeed();

    std::vector<engine::Vector3Int> mList_AlivePos;
    std::vector<engine::Vector3Int> mList_ContionalPos;
    bool mGoalReachable = true;  // reverse: the path ends on a goal cell
};
