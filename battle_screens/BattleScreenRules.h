// The battle screen's small rules as plain functions: prices and refunds of units and classes,
// the speed button's cycle and time scales, the goal bar of reverse-type battles, the kill bonus
// and the versus round rows. The screens call these; the tests check them by tables.
#pragma once
#include <cstddef>
#include <vector>

namespace BattleScreenRules {

// ---- elixir prices ----
// A card's price: its cost less the whole part of its synergy discount.
int CardPrice(int needElixir, float discount);
// What a recalled animal gives back: half its price, rounded toward zero.
int RecallRefund(int needElixir, float discount);

// Why a unit overlay's upgrade is refused, in the order the checks run.
enum class UpgradeRefusal { None, NotPlaying, NotEnoughElixir, LockedForLevel, TableEnd };
// One animal's upgrades through its overlay cost 1, 2, 3 ... elixir (`price` is the next one's),
// up to the account level's BattleUpgrade and the length of ClassUpgradeNeedElixir.
UpgradeRefusal CheckUnitUpgrade(bool isPlaying, int elixir, int price, int upgradeLevel, int battleUpgrade,
                                std::size_t tableLength);
// A class upgrade of the bottom bar (reverse-type battles): entry `level` of the table is its
// price, and a class is raised at most (entries - 1) times.
UpgradeRefusal CheckClassUpgrade(bool isPlaying, int elixir, int level, int battleUpgrade,
                                 const std::vector<int>& table);
// The class's button stays usable after buying `newLevel`.
bool ClassUpgradeStaysOpen(int newLevel, std::size_t tableLength);

// ---- speed ----
// A saved battle speed the game can run at: 1, 2 or 3; anything else (a damaged or older save)
// is taken as 1, where it would otherwise stop the game clock.
int UsableSpeed(int savedSpeed);
// The speed a battle starts at: a saved 3 is kept only while the player owns triple speed or a
// trial of it runs (a trial run that was quit or lost leaves its 3 saved).
int SpeedAtSetup(int savedSpeed, bool ownsTripleSpeed, bool isTrialRunning);
// The speed button's next speed: 1, 2, 1 ... or, with triple speed, 1, 2, 3, 1 ...
int NextSpeed(int savedSpeed, bool tripleSpeed);

// ---- reverse-type goals ----
// The goal bar between the first and the third threshold; a full bar when the thresholds do not
// rise (it would divide by zero or go backwards); the current fill below the first.
float GoalProgress(int goalCount, const std::vector<int>& clearCounts, float currentFill);
// Talisman i is lit once the goals reached its threshold; a talisman without a threshold stays grey.
bool TalismanLit(std::size_t index, int goalCount, const std::vector<int>& clearCounts);

// ---- kills and rounds ----
// The kill count earns one more summon (every `condition` kills); none for a condition of 0 or less.
bool EarnsSummon(int killCount, int condition);
// The versus stage row of a round (1 for the first): rounds from the fourth on reuse the fourth
// row, and a shorter list its last; -1 without rows.
int PVPRoundRow(int round, std::size_t rowCount);

}  // namespace BattleScreenRules
