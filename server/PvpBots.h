// The versus opponents a fresh backend starts with, so the first players find somebody: about two
// dozen bot accounts made once from a fixed seed. A bot has no login; it has a unique nickname
// that passes the game's nickname rule, a five-card versus deck whose card levels rise with its
// points, a skin, shaman upgrades and the statistics "PlayerLevel", "PVPDeck" and "PVP". Their
// points spread so that a new player (0 points) finds three within ±25 and every wider window of
// the matchmaking, up to ±1600, holds one more; each new versus season restores their base points
// (statistic bases, Statistics.h). They rank on the stage, reverse and endless-wave boards too
// (BotRankings.h).
#pragma once
#include <cstdint>

#include "server/PlayerStore.h"
#include "server/TitleConfig.h"

namespace server {

class Database;

inline constexpr int kPvpBotCount = 24;
inline constexpr uint64_t kPvpBotSeed = 0x5EEDB075;

// Makes the bots unless the backend holds them already. Call inside a transaction, with the
// tables loaded.
void EnsurePvpBots(Database& db, const TitleConfig& config, int64_t now);

bool IsPvpBot(const PlayerStore& player);

}  // namespace server
