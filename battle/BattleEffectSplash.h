// A part of impact effects that spreads a hit over the rectangle around the effect: every unit of
// the chosen kind standing inside it, borders included, takes the amount (in the managers' order).
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

enum class SplashTargetType { Monster = 0, Animal = 1, EnemyMonster = 2 };

class BattleEffectSplash : public engine::Component {
public:
    engine::Vector2 mIncreasePosition;  // half width, half height

    // Monster: the monsters of the player's path; Animal: the player's animals; EnemyMonster: the
    // monsters of the opponent's path. Another kind hits nothing.
    void OnSplashDamage(SplashTargetType targetType, float damage);
    // The opponent's animals (true) or the player's (false).
    void OnSplashDamagePVP(bool isTargetEnemy, float damage);
};
