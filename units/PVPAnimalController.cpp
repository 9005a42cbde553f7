/*
 * Fills the attack targets from the opponent's animals; without their manager the list stays
 * empty.
 */
#include "units/PVPAnimalController.h"

#include "units/EnemyAnimalManager.h"

void PVPAnimalController::FindAttackTargets() {
    mList_Targets.clear();
    if (auto* opponents = EnemyAnimalManager::Instance.Get())
        opponents->GetPossibleAttackAnimal(*this, mTargetCount, IsPrioritySlow(), mList_Targets);
}
