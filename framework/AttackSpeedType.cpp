/*
 * Tests the limits from the longest delay down, so the first match decides: 2.3 fails 3.6 and 2.6,
 * then passes 2.1 as Normal.
 */
#include "framework/AttackSpeedType.h"

namespace ExtensionComponents {

AttackSpeedType GetAttackSpeedType(float attackSpeed) {
    if (attackSpeed >= 3.6f) return AttackSpeedType::VerySlow;
    if (attackSpeed >= 2.6f) return AttackSpeedType::Slow;
    if (attackSpeed >= 2.1f) return AttackSpeedType::Normal;
    if (attackSpeed >= 1.6f) return AttackSpeedType::Fast;
    return AttackSpeedType::VeryFast;
}

}  // namespace ExtensionComponents
