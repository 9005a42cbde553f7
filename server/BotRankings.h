// The versus bots' places on the other ranking boards, so that no board is empty of rivals: each
// bot gets a furthest stage and reverse stage of each difficulty ("MaxStage"..., "MaxReverse"...,
// StageRankings.h) and a best endless wave ("InfiniteWave", kept as its base across seasons),
// drawn from its account level by a generator of a fixed seed, bot after bot in account order. The
// bots of a fresh backend get them when they are made; those of an older backend from a migration.
// Harder difficulties and reverse stages lie below the Easy stage, and every value is at least 1.
#pragma once
#include <cstdint>

#include "server/PvpBots.h"
#include "server/TitleConfig.h"

namespace server {

class Database;

inline constexpr uint64_t kBotRankingSeed = kPvpBotSeed + 1;

// Gives every bot its values. Call inside a transaction.
void DrawBotRankings(Database& db, const TitleConfig& config, int64_t now);

}  // namespace server
