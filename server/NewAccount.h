// The records a new account starts with: every user-data key, statistic and currency the
// game reads at login, with starting values from the game settings and the tables.
#pragma once
#include <cstdint>
#include <vector>

#include "server/PlayerStore.h"
#include "server/SharedRandom.h"

namespace server {

inline constexpr int64_t kStartingGold = 1000;
inline constexpr int64_t kStartingFreeGems = 50;
inline constexpr int kStartingDeckCount = 3;
inline constexpr int kDeckSize = 5;

// An account is set up once it holds its tutorial step.
bool IsAccountSetUp(const PlayerStore& player);

// Writes whatever of the starting records the account lacks; records it holds stay as they
// are, so a second call changes nothing. The wallet is filled only on the first set-up.
void SetUpNewAccount(PlayerStore& player, SharedRandom& random);

// The first deck: the tutorial's Attacker, Tanker and Helper, a unit skill and a ground
// skill, each the first normal-grade card of its kind in table order (0 where none).
std::vector<int> StarterDeck();

// The growth-quest, pass and endless-wave milestone records ({id: record}) with a record for
// every table row; rows already held keep their record.
nlohmann::json CompleteGrowQuests(nlohmann::json held);
nlohmann::json CompleteShamanPass(nlohmann::json held);
nlohmann::json CompleteInfiniteWaveInfo(nlohmann::json held);

}  // namespace server
