/*
 * Finds the tier whose start a card level has reached, then uses it as the index into the HP or
 * attack list, giving 0 where that list is too short.
 */
#include "data/GameSettingProto.h"

int GameSettingProto::GetUpgradeConditionLevel(int level) const {
    const auto& starts = UpgradeConditionLevel;
    if (starts.empty()) return 0;
    // Below the first tier's start a card is still in the first tier.
    if (level < starts.front()) return 0;
    const int n = static_cast<int>(starts.size());
    for (int i = 0; i < n; ++i) {
        // The last tier has no upper bound; returning here also keeps starts[i + 1] in range.
        if (i == n - 1) return i;
        if (starts[i] <= level && level < starts[i + 1]) return i;
    }
    return 0;
}

float GameSettingProto::GetUpgradeHpValue(int level) const {
    std::size_t tier = static_cast<std::size_t>(GetUpgradeConditionLevel(level));
    return tier < UpgradeHPValue.size() ? UpgradeHPValue[tier] : 0.0f;
}

float GameSettingProto::GetUpgradeAttackValue(int level) const {
    std::size_t tier = static_cast<std::size_t>(GetUpgradeConditionLevel(level));
    return tier < UpgradeAttackValue.size() ? UpgradeAttackValue[tier] : 0.0f;
}
