/*
 * Stateless arithmetic and checks: each function works from its arguments alone, so a caller must
 * apply the result itself, such as taking the elixir or storing the new speed. The two upgrade
 * checks return the first refusal they meet.
 */
#include "battle_screens/BattleScreenRules.h"

namespace BattleScreenRules {

// The cast drops the fraction: cost 5 with discount 1.9 gives 4, and RecallRefund then gives 2.
int CardPrice(int needElixir, float discount) { return needElixir - static_cast<int>(discount); }

int RecallRefund(int needElixir, float discount) { return CardPrice(needElixir, discount) / 2; }

UpgradeRefusal CheckUnitUpgrade(bool isPlaying, int elixir, int price, int upgradeLevel, int battleUpgrade,
                                std::size_t tableLength) {
    if (!isPlaying) return UpgradeRefusal::NotPlaying;
    if (elixir < price) return UpgradeRefusal::NotEnoughElixir;
    if (upgradeLevel >= battleUpgrade) return UpgradeRefusal::LockedForLevel;
    if (upgradeLevel >= static_cast<int>(tableLength)) return UpgradeRefusal::TableEnd;
    return UpgradeRefusal::None;
}

UpgradeRefusal CheckClassUpgrade(bool isPlaying, int elixir, int level, int battleUpgrade,
                                 const std::vector<int>& table) {
    if (!isPlaying) return UpgradeRefusal::NotPlaying;
    // This must precede the price test, which reads table[level]. With four entries, levels 0 to 2
    // can pay and level 3 is the end.
    if (level < 0 || level + 1 >= static_cast<int>(table.size())) return UpgradeRefusal::TableEnd;
    if (level >= battleUpgrade) return UpgradeRefusal::LockedForLevel;
    if (elixir < table[static_cast<std::size_t>(level)]) return UpgradeRefusal::NotEnoughElixir;
    return UpgradeRefusal::None;
}

bool ClassUpgradeStaysOpen(int newLevel, std::size_t tableLength) {
    return newLevel < static_cast<int>(tableLength) - 1;
}

int UsableSpeed(int savedSpeed) { return savedSpeed >= 1 && savedSpeed <= 3 ? savedSpeed : 1; }

int SpeedAtSetup(int savedSpeed, bool ownsTripleSpeed, bool isTrialRunning) {
    int speed = UsableSpeed(savedSpeed);
    return speed == 3 && !ownsTripleSpeed && !isTrialRunning ? 1 : speed;
}

int NextSpeed(int savedSpeed, bool tripleSpeed) {
    int next = savedSpeed + 1;
    // The limit is exclusive: from a saved 2, next is 3, which wraps to 1 at limit 3 but stands at
    // limit 4.
    int limit = tripleSpeed ? 4 : 3;
    return next >= limit || next < 1 ? 1 : next;
}

float GoalProgress(int goalCount, const std::vector<int>& clearCounts, float currentFill) {
    if (clearCounts.empty() || goalCount < clearCounts[0]) return currentFill;
    int first = clearCounts[0];
    int third = clearCounts.size() > 2 ? clearCounts[2] : clearCounts.back();
    if (third - first <= 0) return 1;
    // With thresholds 10, 20, 30 and 15 goals, this is 5 / 20 = 0.25.
    return static_cast<float>(goalCount - first) / static_cast<float>(third - first);
}

bool TalismanLit(std::size_t index, int goalCount, const std::vector<int>& clearCounts) {
    return index < clearCounts.size() && clearCounts[index] <= goalCount;
}

// Zero kills must be ruled out, since 0 % condition is 0.
bool EarnsSummon(int killCount, int condition) { return condition > 0 && killCount > 0 && killCount % condition == 0; }

int PVPRoundRow(int round, std::size_t rowCount) {
    if (rowCount == 0) return -1;
    // Round 1 maps to row 0, rounds 4 and up to row 3.
    int row = round < 4 ? round - 1 : 3;
    if (row < 0) row = 0;
    int last = static_cast<int>(rowCount) - 1;
    return row > last ? last : row;
}

}  // namespace BattleScreenRules
