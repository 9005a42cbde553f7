/*
 * Lists the data migrations as one static table of number, description and function, and hands it
 * out as a span. The small functions adapt storage calls that need just the connection to the
 * signature the table's entries share.
 */
#include "server/GameMigrations.h"

#include "server/BotRankings.h"
#include "server/PlayerRecords.h"
#include "server/Database.h"
#include "server/MigrationStorage.h"
#include "server/ReplyStorage.h"
#include "server/StageRankings.h"

namespace server {

namespace {

void UserDataVersions(Database& db, const TitleConfig&, int64_t) { AddUserDataVersions(db); }
void KeptReplyCounts(Database& db, const TitleConfig&, int64_t) { db.ReplyRows().CountUsage(); }
void CallCounters(Database& db, const TitleConfig&, int64_t) { db.MigrationRows().GatherCallCounters(); }
void RepliesByAccount(Database& db, const TitleConfig&, int64_t) { db.MigrationRows().PruneRepliesByAccount(); }

const Migration kGameMigrations[] = {
    {1, "stage and reverse ranking statistics from the stored stage records", BackfillStageStatistics},
    {2, "stage, reverse and endless-wave ranking values of the versus bots", DrawBotRankings},
    {3, "a user-data version per account, for parsed records kept across calls", UserDataVersions},
    {4, "a running count of each account's kept replies", KeptReplyCounts},
    {5, "what each call bumps kept in one row per account", CallCounters},
    {6, "kept replies pruned by each account's oldest", RepliesByAccount},
};

}  // namespace

// The span points at a static array, so it stays valid after the call and callers need not copy
// the entries.
std::span<const Migration> GameMigrations() { return kGameMigrations; }

}  // namespace server
