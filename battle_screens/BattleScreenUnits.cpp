/*
 * Gives the battle screens one set of free functions over the unit side. Each call looks up the
 * singleton, roster or control object it needs at that moment and keeps no pointer to it, so a
 * unit or manager that appears or goes away during the battle is handled by the next call. Reads
 * then return defaults, and commands are skipped.
 */
#include "battle_screens/BattleScreenUnits.h"

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/UnitControls.h"
#include "battle/UnitRosters.h"
#include "units/AnimalManager.h"
#include "units/EnemyShamanController.h"
#include "units/ShamanController.h"

namespace BattleScreenUnits {

namespace {
ShamanController* Shaman() {
    auto* battle = BattleManager::Instance.Get();
    // The cast yields null when the battle's shaman is of another class, so callers have one null
    // check for every case.
    return battle ? dynamic_cast<ShamanController*>(battle->Shaman()) : nullptr;
}
}  // namespace

Hp ShamanHp() {
    Hp hp;
    if (auto* shaman = Shaman()) hp.own = shaman->CurrentHp();
    // hasEnemy tells a battle without an opposing shaman apart from an opponent whose hit points
    // are 0.
    if (auto* enemy = EnemyShamanController::Instance.Get()) {
        hp.hasEnemy = true;
        hp.enemy = enemy->CurrentHp();
    }
    return hp;
}

void PlayShamanMotion(MainCharacterMotionType motion) {
    if (auto* shaman = Shaman()) shaman->UpdateAnimation(motion, false);
}

const std::vector<engine::Vector3Int>& AliveAnimalCells() {
    // A static empty list lets the function return a reference that stays valid even when there is
    // no roster.
    static const std::vector<engine::Vector3Int> none;
    auto* animals = BattleRosters::Animals();
    return animals ? animals->GetAliveAnimalPos() : none;
}

bool IsAnimalOn(engine::Vector3Int cell) {
    const auto& cells = AliveAnimalCells();
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool IsAliveAnimalsWithType(ClassType type) {
    auto* manager = AnimalManager::Instance.Get();
    return manager && manager->IsAliveAnimalsWithType(type);
}

void SetColliders(bool animalsOn) {
    if (auto* animals = BattleRosters::Animals()) animals->OnOffAnimalColliders(animalsOn, nullptr);
    if (auto* monsters = BattleRosters::Monsters()) monsters->OnOffAnimalColliders(false, nullptr);
    if (auto* enemies = BattleRosters::EnemyAnimals()) enemies->OnOffAnimalColliders(false, nullptr);
}

void HideAnimalButtons() {
    if (auto* manager = AnimalManager::Instance.Get()) manager->OnOffAnimalsRecallButton(false);
}

void RemovePlacementPreview() {
    if (auto* manager = AnimalManager::Instance.Get()) manager->ReturnToPoolForTemponary();
}

void Summon(const CardData& card, engine::Vector3 position) {
    if (auto* manager = AnimalManager::Instance.Get()) manager->CreateOrGetAnimal(card, position, false);
}

void UpgradeAliveAnimals(ClassType type, int level) {
    if (auto* manager = AnimalManager::Instance.Get()) manager->UpgradeAliveAnimals(type, level);
}

void StopUnits() {
    // Each side is checked on its own, so a missing monster control does not keep the animals from
    // stopping.
    if (auto* monsters = UnitControls::Monsters()) monsters->StopMonsters();
    if (auto* animals = UnitControls::Animals()) animals->StopAnimals();
}

void RestartUnits() {
    if (auto* monsters = UnitControls::Monsters()) monsters->RestartMonsters();
    if (auto* animals = UnitControls::Animals()) animals->RestartAnimals();
}

}  // namespace BattleScreenUnits
