/*
 * Answers, for the player's side, the hooks through which the shared animal base class asks for
 * stats, targets, skill firing and its class routine. Stats join the card's level with an upgrade
 * level, and a reverse-type battle changes both where the buff level comes from and which routine
 * runs, a walk instead of a stand. Managers are fetched at each use and tested for null, so a call
 * made when one is gone does nothing or returns a neutral value. On death a drag is undone first,
 * then the base class does its part, and last the tile is given back.
 */
#include "units/AnimalController.h"

#include "battle/BattleManager.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/StatusHelper.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalManager.h"
#include "units/MonsterManager.h"
#include "units/UnitScreens.h"

bool AnimalController::IsReverse() const {
    auto* game = GameInstanceManager::Instance.Get();
    return game && game->IsReverseBattleInfo();
}

bool AnimalController::IsClick() const {
    auto* hud = Hud();
    return hud && hud->IsOnRecallButton();
}

// ---- the player's side -----------------------------------------------------------------------

float AnimalController::HpStats(int upgradeLevel) const { return StatusHelper::GetHpStats(mProtoData, mData.Level, upgradeLevel); }

// UpgradeAliveAnimals in the manager calls the same formula with a new level, so a change of
// arguments here has to be made there too.
float AnimalController::DamageStats(int upgradeLevel) const {
    return StatusHelper::GetDamageStats(mProtoData, mData.Level, upgradeLevel);
}

float AnimalController::SynergyValue(SynergyBuffType type) const { return StatusHelper::GetBuffOnSynergy(type, mData.ID); }

// The level is 0 without a battle manager. The default branch serves the Tanker and any class not
// named above it.
int AnimalController::ClassUpgradeLevel() const {
    auto* battle = BattleManager::Instance.Get();
    if (!battle) return 0;
    switch (mProtoData.ClassType) {
        case ClassType::Attacker: return battle->AttackerUpgradeLevel();
        case ClassType::Helper: return battle->HelperUpgradeLevel();
        default: return battle->TankerUpgradeLevel();
    }
}

int AnimalController::SetupUpgradeLevel() const { return ClassUpgradeLevel(); }

// In reverse-type battles the class levels of the bottom bar raise the animals.
int AnimalController::BuffUpgradeLevel() const { return IsReverse() ? ClassUpgradeLevel() : UpgradeLevel; }

void AnimalController::FindAttackTargets() {
    // Emptied before the lookup, so without a monster manager FindFightTargets sees an empty list
    // and reports no target, instead of going on with the previous ones.
    mList_Targets.clear();
    if (auto* monsters = MonsterManager::Instance.Get())
        monsters->GetPossibleAttackMonster(*this, mTargetCount, IsPrioritySlow(), mList_Targets);
}

void AnimalController::FindHealTargets() {
    mList_HealTargets.clear();
    if (auto* animals = AnimalManager::Instance.Get()) animals->GetPossibleHealAnimal(*this, mTargetCount, mList_HealTargets);
}

void AnimalController::FireSkill(int skillId, std::vector<BattleUnit*> targets, SummonTargetList kind) {
    if (auto* skill = mSummonSkill.Get()) skill->ActuationSummonSkill(skillId, std::move(targets), kind);
}

void AnimalController::FireSkill(int skillId, BattleUnit* attacker) {
    if (auto* skill = mSummonSkill.Get()) skill->ActuationSummonSkill(skillId, attacker);
}

// ---- set-up and life ----------------------------------------------------------------------------

void AnimalController::PrepareWalk() {
    if (IsReverse())
        SetupReversePath();
    else
        mActiveType = BattleActiveType::Idle;
}

void AnimalController::OrderOnBoard() {
    if (auto* manager = AnimalManager::Instance.Get()) manager->SetupOrderLayer();
}

void AnimalController::SetupTemponary(const CardData& card) {
    // The row is copied, and mHasRow is what later lets ReturnToPoolForTemponary file the preview
    // under its row ID. A card without a row leaves both as they were.
    if (const AnimalProto* row = card.AnimalProto()) {
        mProtoData = *row;
        mHasRow = true;
    }
    gameObject().SetActive(true);
}

void AnimalController::StartClassRoutine() {
    if (!IsReverse()) {
        AnimalUnit::StartClassRoutine();
        return;
    }
    // ClassType is read from the row, so a unit without one starts no routine; neither does an
    // object that is inactive in the hierarchy.
    if (!mHasRow || !gameObject().ActiveInHierarchy()) return;
    if (mProtoData.ClassType == ClassType::Tanker)
        mCoClass = StartCoroutine(CoPlayMoveForJustMove());
    else if (mProtoData.ClassType == ClassType::Attacker || mProtoData.ClassType == ClassType::Helper)
        mCoClass = StartCoroutine(CoPlayReverse());
}

void AnimalController::StopForTutorial() { StopRoutines(); }

void AnimalController::RemoveFromManager() {
    if (auto* manager = AnimalManager::Instance.Get()) manager->RemoveAnimal(this);
}

void AnimalController::OnDead() {
    if (mActiveType == BattleActiveType::Dead) return;
    // Must come before the base class's death: CancelDrag puts the unit back on mDefaultPos and
    // restores the battle speed, so the unit dies on its resting cell and not under the finger.
    if (mIsMoving) CancelDrag();
    AnimalUnit::OnDead();
    auto* battle = BattleManager::Instance.Get();
    // The tile recalled is the resting cell, mDefaultPos. Reverse-type battles and battles no
    // longer in play recall none.
    if (!IsReverse() && battle && battle->IsPlayBattle())
        EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, mDefaultPos);
}

// ---- the tutorial -------------------------------------------------------------------------------

void AnimalController::UpgradeOnTutorial() {
    if (auto* hud = Hud()) hud->OnClickUpgrade();
    if (auto* battle = BattleManager::Instance.Get()) battle->SetupQuickly();
    OnOffHUDButtons(false);
    EventManager::performNewCommonEvent(GAME_EVENT::SHOW_ANIMAL_RANGE_TILES);
}
