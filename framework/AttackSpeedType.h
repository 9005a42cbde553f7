// The attack-speed class a card's details show for its attack delay.
#pragma once
#include "engine/Enum.h"

enum class AttackSpeedType { VeryFast = 0, Fast = 1, Normal = 2, Slow = 3, VerySlow = 4 };
BRACKMOOR_ENUM(AttackSpeedType, VeryFast, Fast, Normal, Slow, VerySlow)

namespace ExtensionComponents {

// Delay in seconds: 3.6 or more VerySlow, 2.6 Slow, 2.1 Normal, 1.6 Fast, below that VeryFast.
AttackSpeedType GetAttackSpeedType(float attackSpeed);

}  // namespace ExtensionComponents
