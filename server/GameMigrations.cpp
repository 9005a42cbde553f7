#include "server/GameMigrations.h"

#include "server/BotRankings.h"
#include "server/StageRankings.h"

namespace server {

namespace {

const Migration kGameMigrations[] = {
    {1, "stage and reverse ranking statistics from the stored stage records", BackfillStageStatistics},
    {2, "stage, reverse and endless-wave ranking values of the versus bots", DrawBotRankings},
};

}  // namespace

std::span<const Migration> GameMigrations() { return kGameMigrations; }

}  // namespace server
