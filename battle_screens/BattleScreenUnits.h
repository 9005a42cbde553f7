// What the battle screens ask of the units: the shamans' hit points and motions, the player's
// animals' cells, colliders and buttons, summons, class upgrades and the placement preview. One
// place, so the screens read the units and never the other way round; each call does nothing
// when the unit or manager it needs is not in the scene.
#pragma once
#include <vector>

#include "backend/CardData.h"
#include "battle/SpineManager.h"
#include "data/TableEnums.h"
#include "engine/Vector.h"

namespace BattleScreenUnits {

struct Hp {
    float own = 0;
    bool hasEnemy = false;
    float enemy = 0;
};
// The shamans' hit points now (the opponent's in a versus battle).
Hp ShamanHp();
void PlayShamanMotion(MainCharacterMotionType motion);

// The cells of the player's live animals (the manager's scratch list, valid until the next call).
const std::vector<engine::Vector3Int>& AliveAnimalCells();
bool IsAnimalOn(engine::Vector3Int cell);
bool IsAliveAnimalsWithType(ClassType type);
// The player's animals' colliders on or off; the monsters' and the opponent's animals' off.
void SetColliders(bool animalsOn);
void HideAnimalButtons();
void RemovePlacementPreview();
void Summon(const CardData& card, engine::Vector3 position);
void UpgradeAliveAnimals(ClassType type, int level);
void StopUnits();
void RestartUnits();

}  // namespace BattleScreenUnits
