// The versus form of the player's animal: everything is the player's animal's (AnimalController),
// except that its Attackers fight the opponent's animals instead of monsters: their targets are the
// opponent's living animals in reach (EnemyAnimalManager), and their own skill gets that list. The
// animal manager makes it only through CreateOrGetPVPAnimal; no battle flow asks for it.
#pragma once
#include "units/AnimalController.h"

class PVPAnimalController : public AnimalController {
protected:
    void FindAttackTargets() override;
    SummonTargetList AttackTargetKind() const override { return SummonTargetList::EnemyAnimals; }
};
