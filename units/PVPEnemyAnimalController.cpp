/*
 * Redirects an animal's stats, targets, skills and removal to the opponent's side of the battle.
 * The managers are looked up on each call, and when one is gone the target list stays empty or the
 * step is skipped.
 */
#include "units/PVPEnemyAnimalController.h"

#include "battle/EnemyStatusHelper.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyMonsterManager.h"
#include "units/UnitScreens.h"

// The animal's own level and the given upgrade level both go into the formula; damage is read the
// same way.
float PVPEnemyAnimalController::HpStats(int upgradeLevel) const {
    return EnemyStatusHelper::GetHpStats(mProtoData, mData.Level, upgradeLevel);
}

float PVPEnemyAnimalController::DamageStats(int upgradeLevel) const {
    return EnemyStatusHelper::GetDamageStats(mProtoData, mData.Level, upgradeLevel);
}

float PVPEnemyAnimalController::SynergyValue(SynergyBuffType type) const {
    return EnemyStatusHelper::GetBuffOnSynergy(type, mData.ID);
}

void PVPEnemyAnimalController::FindAttackTargets() {
    // Cleared before the manager is looked up, so targets from an earlier call do not survive when
    // there is none.
    mList_Targets.clear();
    if (auto* monsters = EnemyMonsterManager::Instance.Get())
        monsters->GetPossibleAttackMonster(*this, mTargetCount, IsPrioritySlow(), mList_Targets);
}

void PVPEnemyAnimalController::FindHealTargets() {
    mList_HealTargets.clear();
    if (auto* animals = EnemyAnimalManager::Instance.Get()) animals->GetPossibleHealAnimal(*this, mTargetCount, mList_HealTargets);
}

void PVPEnemyAnimalController::FireSkill(int skillId, std::vector<BattleUnit*> targets, SummonTargetList kind) {
    // The list is moved into the skill and must not be used here afterwards.
    if (auto* skill = mSummonSkill.Get()) skill->ActuationSummonSkill_PVP(skillId, std::move(targets), kind);
}

// A blow taken: the skill answers the opponent-side monster that struck, on the opponent's side
// (the one-unit form would pick the player's Attackers and monsters).
void PVPEnemyAnimalController::FireSkill(int skillId, BattleUnit* attacker) {
    std::vector<BattleUnit*> targets;
    // Without an attacker the skill is still fired, with an empty list.
    if (attacker) targets.push_back(attacker);
    FireSkill(skillId, std::move(targets), SummonTargetList::EnemyMonsters);
}

void PVPEnemyAnimalController::OrderOnBoard() {
    if (auto* manager = EnemyAnimalManager::Instance.Get()) manager->SetupOrderLayer();
}

// The opponent's overlay ends in the monsters' colour.
void PVPEnemyAnimalController::AfterSetup() {
    auto* canvas = UnitScreens::Canvas();
    // Both the overlay and the canvas are needed, as the canvas supplies the colours.
    if (auto* hud = Hud(); hud && canvas) hud->Setup(*this, canvas->MonsterColor(), canvas->TimerColor());
}

void PVPEnemyAnimalController::RemoveFromManager() {
    if (auto* manager = EnemyAnimalManager::Instance.Get()) manager->RemoveAnimal(this);
}
