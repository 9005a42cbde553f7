// The SQLite engine's tables, indexes and triggers, created when missing.
#include "server/PlayerRecords.h"
#include "server/sqlite/SqliteDatabase.h"
#include "server/sqlite/SqliteStatisticRanks.h"
#include "server/sqlite/SqliteStores.h"

namespace server {

// Brings a new or older file to the tables the stores expect. IF NOT EXISTS skips a table already
// there, whatever its columns, so a column added to a CREATE TABLE in the script needs a matching
// check and ALTER TABLE below, or older files would not gain it.
void CreateSqliteSchema(SqliteDatabase& db) {
    // The constraints carry rules the stores lean on. display_name is unique without regard to
    // ASCII case, so "Anna" and "ANNA" collide, while nulls do not and many accounts may have no
    // name. The keys of user_data, statistics and currencies are the conflict targets of the
    // upserts in SqlitePlayerRecords, which would not prepare without them. reply_cache takes a
    // call id once per account. In the ranking indexes account_id follows value DESC, so equal
    // values come out by account without a sort.
    db.ExecuteScript(R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL UNIQUE,
  display_name TEXT UNIQUE COLLATE NOCASE,
  banned INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  last_login INTEGER NOT NULL
);
-- provider: "custom" (device id), "google", "facebook", "apple"; one of each per account
CREATE TABLE IF NOT EXISTS identities (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  PRIMARY KEY (provider, subject),
  UNIQUE (account_id, provider)
);
-- only a hash of each ticket is kept
CREATE TABLE IF NOT EXISTS sessions (
  ticket_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  issued_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
-- removed: the key is absent (PlayerRecords.h); its row stays, emptied
CREATE TABLE IF NOT EXISTS user_data (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  removed INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (account_id, key)
);
CREATE TABLE IF NOT EXISTS statistics (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, name)
);
CREATE INDEX IF NOT EXISTS statistics_by_rank ON statistics(name, value DESC, account_id);
CREATE TABLE IF NOT EXISTS statistic_versions (
  name TEXT PRIMARY KEY,
  version INTEGER NOT NULL,
  next_reset INTEGER
);
-- the values some players' statistics start every new version from (the backend's own versus
-- opponents keep their base points across seasons)
CREATE TABLE IF NOT EXISTS statistic_bases (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  PRIMARY KEY (account_id, name)
);
-- the final values of past versions, for past-season leaderboards
CREATE TABLE IF NOT EXISTS statistic_archive (
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  value INTEGER NOT NULL,
  PRIMARY KEY (name, version, account_id)
);
CREATE INDEX IF NOT EXISTS statistic_archive_by_rank ON statistic_archive(name, version, value DESC, account_id);
-- recharge_from: when the unit now recharging started to count
CREATE TABLE IF NOT EXISTS currencies (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  code TEXT NOT NULL,
  amount INTEGER NOT NULL,
  recharge_from INTEGER NOT NULL,
  PRIMARY KEY (account_id, code)
);
CREATE TABLE IF NOT EXISTS inventory (
  id INTEGER PRIMARY KEY,
  instance_id TEXT NOT NULL UNIQUE,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  item_id TEXT NOT NULL,
  display_name TEXT NOT NULL,
  granted_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS inventory_by_account ON inventory(account_id);
CREATE TABLE IF NOT EXISTS title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS coupons (
  code TEXT PRIMARY KEY,
  item_id TEXT NOT NULL,
  display_name TEXT NOT NULL,
  max_uses INTEGER NOT NULL,
  uses INTEGER NOT NULL DEFAULT 0
);
-- the store row whose goods a coupon's item is exchanged for
CREATE TABLE IF NOT EXISTS coupon_goods (
  code TEXT PRIMARY KEY REFERENCES coupons(code),
  store_id INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS coupon_redemptions (
  code TEXT NOT NULL REFERENCES coupons(code),
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  redeemed_at INTEGER NOT NULL,
  PRIMARY KEY (code, account_id)
);
-- store transactions the game recorded; granted_at stays null until the goods are granted,
-- and a transaction is granted at most once whoever sends it
CREATE TABLE IF NOT EXISTS purchases (
  transaction_id TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  product_id TEXT NOT NULL,
  type INTEGER NOT NULL,
  recorded_at INTEGER NOT NULL,
  granted_at INTEGER
);
CREATE INDEX IF NOT EXISTS purchases_pending ON purchases(account_id, granted_at, recorded_at);
CREATE TABLE IF NOT EXISTS reply_cache (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  call_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  reply TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  size INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (account_id, call_id)
);
-- pruned by each account's oldest reply (account_counters), not by an index of ages that every
-- kept reply would write a page of
-- copies of a player's user data, one per backend day (the newest few are kept)
CREATE TABLE IF NOT EXISTS user_data_backups (
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  day INTEGER NOT NULL,
  data TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, day)
);
)sql");
    // Files made before the reply cache counted its bytes gain the column, sized once.
    auto sized = db.Prepare("SELECT COUNT(*) FROM pragma_table_info('reply_cache') WHERE name = 'size'");
    // The size is in bytes: length of a text counts characters, so the cast to BLOB makes a
    // two-byte letter count as 2. A kind of 4 bytes, name of 6, reply of 100 and call id of 10
    // give 120. Without the update old rows would stay at 0 and CountSqliteReplyUsage would sum
    // too little. It runs only when the column was missing, so sizes given to Keep are not
    // overwritten.
    if (sized.Step() && sized.Int(0) == 0)
        db.ExecuteScript(
            "ALTER TABLE reply_cache ADD COLUMN size INTEGER NOT NULL DEFAULT 0;"
            "UPDATE reply_cache SET size = length(CAST(kind || name || reply || call_id AS BLOB));");
    // Files made before removed keys kept their rows gain the mark; every row there is present.
    bool hasMark = true;
    {
        auto marked = db.Prepare("SELECT COUNT(*) FROM pragma_table_info('user_data') WHERE name = 'removed'");
        // A query without a row counts as marked, so the column is added only on a plain answer of
        // 0; adding it twice would fail.
        hasMark = !marked.Step() || marked.Int(0) > 0;
    }
    // SQLite adds a NOT NULL column only with a default that is not null; rows already there then
    // read as 0, and the queries of SqlitePlayerRecords, which filter on removed = 0, find them.
    if (!hasMark) db.ExecuteScript("ALTER TABLE user_data ADD COLUMN removed INTEGER NOT NULL DEFAULT 0;");
    // An account's usage was once counted from an index of its replies; its counters keep it now,
    // and the index only cost every kept reply one more page at commit.
    db.ExecuteScript("DROP INDEX IF EXISTS reply_cache_usage;");
    CreateStatisticRanks(db);
    // The definition of account_counters stays in this one function, which the migrations and the
    // reply count call too. No rows are made here; RaiseVersion and the reply cache's Keep insert
    // an account's row at its first write.
    CreateSqliteAccountCounters(db);
}

}  // namespace server
