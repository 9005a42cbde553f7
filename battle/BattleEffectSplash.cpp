/*
 * Turns a splash into damage: the effect's own position and its half sizes give a rectangle on x
 * and y, the roster picked by the target kind returns the units inside it, and HitAll passes the
 * amount on to them. Both entry points follow that path and differ in the rosters they can reach.
 * Nothing is kept between calls.
 */
#include "battle/BattleEffectSplash.h"

#include <vector>

#include "battle/UnitRosters.h"

namespace {
// Null entries are skipped, and the amount is not shared out: 30 damage on three units deals 30 to
// each.
void HitAll(const std::vector<BattleUnit*>& units, float damage) {
    for (BattleUnit* unit : units)
        if (unit) unit->HitDamage(damage);
}
}  // namespace

void BattleEffectSplash::OnSplashDamage(SplashTargetType targetType, float damage) {
    engine::Vector3 c = transform().Position();
    float minX = c.x - mIncreasePosition.x, maxX = c.x + mIncreasePosition.x;
    float minY = c.y - mIncreasePosition.y, maxY = c.y + mIncreasePosition.y;
    switch (targetType) {
        case SplashTargetType::Monster:
            if (auto* monsters = BattleRosters::Monsters()) HitAll(monsters->GetMonsterOnSplash(minX, maxX, minY, maxY), damage);
            break;
        case SplashTargetType::Animal:
            if (auto* animals = BattleRosters::Animals()) HitAll(animals->GetAnimalOnSplash(minX, maxX, minY, maxY), damage);
            break;
        case SplashTargetType::EnemyMonster:
            if (auto* monsters = BattleRosters::EnemyMonsters())
                HitAll(monsters->GetMonsterOnSplash(minX, maxX, minY, maxY), damage);
            break;
    }
}

void BattleEffectSplash::OnSplashDamagePVP(bool isTargetEnemy, float damage) {
    engine::Vector3 c = transform().Position();
    AnimalRoster* roster = isTargetEnemy ? BattleRosters::EnemyAnimals() : BattleRosters::Animals();
    if (roster)
        HitAll(roster->GetAnimalOnSplash(c.x - mIncreasePosition.x, c.x + mIncreasePosition.x,
                                         c.y - mIncreasePosition.y, c.y + mIncreasePosition.y),
               damage);
}
