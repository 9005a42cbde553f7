// One animal of the opponent in a versus battle, summoned by the opponent's AI onto the opponent's
// board (EnemyAnimalManager). It fights as the player's animals do (AnimalUnit); what is the
// opponent's: its stats come from the opponent's record (EnemyStatusHelper: card levels, synergies,
// shaman upgrades) at battle level 0, each animal being raised one level at a time by the AI; it
// attacks the monsters of the opponent's path and heals the opponent's animals; its own skill takes
// the versus form; it times the attack and move slows; its HUD ends in the monsters' colour; it
// cannot be touched, dragged or recalled; and its death gives the opponent's shaman a summon back.
#pragma once
#include "units/AnimalUnit.h"

class PVPEnemyAnimalController : public AnimalUnit {
public:
    BattleUnitKind UnitKind() const override { return BattleUnitKind::EnemyAnimal; }

protected:
    float HpStats(int upgradeLevel) const override;
    float DamageStats(int upgradeLevel) const override;
    float SynergyValue(SynergyBuffType type) const override;
    int SetupUpgradeLevel() const override { return 0; }
    void FindAttackTargets() override;
    void FindHealTargets() override;
    SummonTargetList AttackTargetKind() const override { return SummonTargetList::EnemyMonsters; }
    SummonTargetList HealTargetKind() const override { return SummonTargetList::EnemyAnimals; }
    void FireSkill(int skillId, std::vector<BattleUnit*> targets, SummonTargetList kind) override;
    void FireSkill(int skillId, BattleUnit* attacker) override;
    bool TimesSlows() const override { return true; }
    void OrderOnBoard() override;
    void AfterSetup() override;
    void RemoveFromManager() override;
};
