/*
 * Supplies the parts in which the opponent-side monsters differ: versus stats, their own
 * controller type, and targets taken from the opponent's animals and shaman. The animals and the
 * shaman are looked up through their Instance at each call, so a side that is already gone yields
 * no targets, a fallback position or no damage.
 */
#include "units/EnemyMonsterManager.h"

#include "battle/EnemyStatusHelper.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyShamanController.h"
#include "units/MonsterController.h"

void EnemyMonsterManager::Install() {
    Instance = engine::Ref<EnemyMonsterManager>(this);
    BattleRosters::SetEnemyMonsters(this, this);
}

void EnemyMonsterManager::Uninstall() {
    // Leaves the reference alone if another manager has taken it over.
    if (Instance.Get() == this) Instance.Reset();
}

bool EnemyMonsterManager::ReadStats(const MonsterProto& row, int level, int increaseValue, MonsterData& data) const {
    // Always the versus stat lists.
    auto listed = ListLevel(DataManager::PVPMonsterStats(), row.ID, level);
    // A level without a listed entry reports false and leaves data untouched.
    if (!listed) return false;
    MonsterPVPProto versus;
    // Copies just the base part of the row; members that the versus type adds keep their defaults.
    static_cast<MonsterProto&>(versus) = row;
    data = EnemyStatusHelper::GetMonsterApplyStats(versus, *listed, increaseValue);
    return true;
}

MonsterController* EnemyMonsterManager::AddMonster(engine::GameObject& made) { return made.AddComponent<EnemyMonsterController>(); }

// Once the animal manager has dropped its Instance at the finish, out is left as the caller passed
// it.
void EnemyMonsterManager::FindTargets(const MonsterController& monster, int targetCount, std::vector<UnitHandle<AnimalUnit>>& out) {
    if (auto* animals = EnemyAnimalManager::Instance.Get()) animals->GetPossibleAttackAnimal(monster, targetCount, out);
}

// Prefers the living shaman's position, then the map's summoner cell, and gives nothing when
// neither exists.
std::optional<engine::Vector3> EnemyMonsterManager::ShamanPosition() const {
    if (auto* shaman = EnemyShamanController::Instance.Get()) return shaman->transform().Position();
    if (auto* map = TileMapManager::Instance.Get()) {
        engine::Vector3Int c = map->EnemySummonerPos;
        return engine::Vector3{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
    }
    return std::nullopt;
}

// Damage is dropped when there is no shaman to take it.
void EnemyMonsterManager::StrikeShaman(float damage) {
    if (auto* shaman = EnemyShamanController::Instance.Get()) shaman->HitDamage(damage);
}
