// The PostgreSQL engine's own machinery: start-up migrations under the database lock, conflicts
// run again out of the caller's sight, failures that leave the connection serving, the probe.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include "PgTestDatabase.h"
#include "server/Accounts.h"
#include "server/GameMigrations.h"
#include "server/MigrationStorage.h"
#include "server/Migrations.h"
#include "server/PlayerRecords.h"
#include "server/ReplyCache.h"
#include "server/TransactionRetry.h"
#include "server/postgres/PgDatabase.h"
#include "server/StorageCounters.h"
#include "server/TitleConfig.h"
#include "server/postgres/PgHealthCheck.h"
#include "server/postgres/PgMigrations.h"
#include "server/postgres/PgPlayerRecords.h"
#include "server/postgres/PgTransaction.h"

namespace {

using server::PgConnection;
using server::PgTransaction;

class PgEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!mDb.Available()) GTEST_SKIP() << mDb.WhyNot();
    }
    const std::string& Url() const { return mDb.Url(); }
    bool TableExists(PgConnection& conn, const char* table) {
        return conn.Run("SELECT to_regclass($1) IS NOT NULL", table).Int(0, 0) != 0;
    }

    pgtest::PgTestDatabase mDb;
};

TEST_F(PgEngineTest, StartUpMigrationsRunOnceHoweverManyProcessesStartTogether) {
    constexpr int kProcesses = 6;
    std::vector<std::vector<int>> ran(kProcesses);
    std::vector<std::string> errors(kProcesses);
    std::vector<std::thread> starts;
    for (int p = 0; p < kProcesses; ++p)
        starts.emplace_back([&, p] {
            try {
                PgConnection conn(Url());   // a session of its own, as a process holds
                ran[p] = server::PreparePgStorage(conn, 1000);
            } catch (const std::exception& e) {
                errors[p] = e.what();
            }
        });
    for (auto& t : starts) t.join();
    int lists = 0;
    for (int p = 0; p < kProcesses; ++p) {
        EXPECT_EQ(errors[p], "") << "process " << p;
        if (!ran[p].empty()) {
            ++lists;
            EXPECT_EQ(ran[p], (std::vector<int>{1}));
        }
    }
    EXPECT_EQ(lists, 1) << "one process ran the list, the others found it done";
    PgConnection conn(Url());
    EXPECT_EQ(server::PgSchemaVersion(conn), 1);
    EXPECT_TRUE(server::PreparePgStorage(conn, 2000).empty());
    EXPECT_TRUE(TableExists(conn, "user_data_versions"));
}

TEST_F(PgEngineTest, ServersOnAnotherSchemaOfTheDatabaseNeverWaitForThisOnesMigrations) {
    // A server's start-up on this schema holds the migration lock...
    server::PgDatabase held(Url());
    server::Transaction heldTx(held);
    held.MigrationRows().LockForMigrations();

    pgtest::PgTestDatabase otherSchema;
    server::PgDatabase other(otherSchema.Url());
    other.SetBusyTimeout(2000);   // a wait fails as a lock timeout instead of hanging the test
    // ...while one on another schema of the same database runs the engine's steps and the migrations.
    const uint64_t retriesBefore = server::ProcessStorageCounters().retries.load();
    EXPECT_NO_THROW(server::PreparePgStorage(other.Conn(), 1000));
    EXPECT_NO_THROW(server::RunMigrations(other, server::TitleConfig::Defaults(), server::GameMigrations(), 1000));
    EXPECT_EQ(server::ProcessStorageCounters().retries.load(), retriesBefore) << "no retry for another schema's lock";
}

void CreateProbeTable(PgConnection& conn, int64_t) { conn.Script("CREATE TABLE probe (id BIGINT)"); }
void CreateOtherTable(PgConnection& conn, int64_t) { conn.Script("CREATE TABLE other (id BIGINT)"); }
void FailHalfway(PgConnection& conn, int64_t) {
    conn.Script("CREATE TABLE halfway (id BIGINT)");
    throw std::runtime_error("the backfill failed");
}

TEST_F(PgEngineTest, MigrationsRefuseWhatTheLedgerContradictsAndKeepNothingOfAFailedRun) {
    PgConnection conn(Url());
    EXPECT_EQ(server::PgSchemaVersion(conn), 0) << "a database no migration touched";
    const server::PgMigration first[] = {{1, "probe", CreateProbeTable}, {3, "other", CreateOtherTable}};
    EXPECT_EQ(server::RunPgMigrations(conn, first, 0), (std::vector<int>{1, 3}));

    const server::PgMigration outOfOrder[] = {{3, "other", CreateOtherTable}, {2, "probe", CreateProbeTable}};
    EXPECT_THROW(server::RunPgMigrations(conn, outOfOrder, 0), server::DatabaseError);
    const server::PgMigration renamed[] = {{1, "not the probe", CreateProbeTable}};
    EXPECT_THROW(server::RunPgMigrations(conn, renamed, 0), server::DatabaseError);
    const server::PgMigration failing[] = {{1, "probe", CreateProbeTable}, {4, "halfway", FailHalfway}};
    EXPECT_THROW(server::RunPgMigrations(conn, failing, 0), std::runtime_error);
    EXPECT_FALSE(TableExists(conn, "halfway")) << "the failed migration's table went with its transaction";
    EXPECT_EQ(server::PgSchemaVersion(conn), 3);

    const server::PgMigration older[] = {{1, "probe", CreateProbeTable}};
    EXPECT_TRUE(server::RunPgMigrations(conn, older, 0).empty()) << "a newer server's migration 3 is left alone";
    // The lock went with each run, failed or not (tests beside may hold it now, on their schemas).
    const int64_t pid = conn.Run("SELECT pg_backend_pid()").Int(0, 0);
    EXPECT_EQ(conn.Run("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = $1::int", pid).Int(0, 0), 0);
}

TEST_F(PgEngineTest, ATransactionThatLosesToAnotherIsRunAgainAndCountedNotSurfaced) {
    PgConnection conn(Url());
    server::PreparePgStorage(conn, 0);
    const int64_t account = pgtest::AddTestAccount(conn, "racer");
    server::OpenPgPlayerRecords(conn, account)->PutCurrency("GO", {100, 0});
    PgConnection other(Url());

    auto& counters = server::ProcessStorageCounters();
    const uint64_t retriesBefore = counters.retries.load();
    const uint64_t errorsBefore = counters.errors.load();
    int attempts = 0;
    const int64_t granted = server::RunPgTransaction(conn, PgTransaction::Kind::Write, [&](PgTransaction&) {
        ++attempts;
        auto records = server::OpenPgPlayerRecords(conn, account);
        const int64_t gold = records->Currency("GO")->amount;
        if (attempts == 1) {
            // Another process spends from the same balance after this one read it.
            server::RunPgTransaction(other, PgTransaction::Kind::Write, [&](PgTransaction&) {
                server::OpenPgPlayerRecords(other, account)->PutCurrency("GO", {gold - 30, 0});
            });
        }
        records->PutCurrency("GO", {gold + 10, 0});
        return gold + 10;
    });
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(granted, 80) << "the second run read the other's spend";
    EXPECT_EQ(server::OpenPgPlayerRecords(conn, account)->Currency("GO")->amount, 80);
    EXPECT_EQ(counters.retries.load() - retriesBefore, 1u);
    EXPECT_EQ(counters.errors.load() - errorsBefore, 0u) << "a conflict is not a storage error";
}

TEST_F(PgEngineTest, OfTwoTransactionsThatDeadlockTheLoserIsRunAgainAndBothLand) {
    PgConnection setup(Url());
    server::PreparePgStorage(setup, 0);
    const int64_t account = pgtest::AddTestAccount(setup, "deadlocked");
    auto records = server::OpenPgPlayerRecords(setup, account);
    records->PutCurrency("GO", {0, 0});
    records->PutCurrency("GE", {0, 0});

    const uint64_t retriesBefore = server::ProcessStorageCounters().retries.load();
    std::latch bothHoldOne(2);
    auto addBoth = [&](const char* first, const char* second) {
        PgConnection conn(Url());
        int attempts = 0;
        server::RunPgTransaction(conn, PgTransaction::Kind::Write, [&](PgTransaction&) {
            ++attempts;
            // Row locks taken in opposite orders: each waits for the other's second row.
            conn.Run("UPDATE currencies SET amount = amount + 1 WHERE account_id = $1 AND code = $2", account, first);
            if (attempts == 1) bothHoldOne.arrive_and_wait();
            conn.Run("UPDATE currencies SET amount = amount + 1 WHERE account_id = $1 AND code = $2", account, second);
        });
    };
    auto run = [&](const char* first, const char* second) {
        try {
            addBoth(first, second);
        } catch (const std::exception& e) {
            ADD_FAILURE() << first << " first: " << e.what();
        }
    };
    std::thread one([&] { run("GO", "GE"); });
    std::thread other([&] { run("GE", "GO"); });
    one.join();
    other.join();
    EXPECT_EQ(records->Currency("GO")->amount, 2);
    EXPECT_EQ(records->Currency("GE")->amount, 2);
    EXPECT_GE(server::ProcessStorageCounters().retries.load() - retriesBefore, 1u);
}

// One call id reaching two processes at once: the one that keeps its reply second loses its
// transaction on the reply cache's key, runs again, and answers from the other's kept reply.
TEST_F(PgEngineTest, OneCallIdServedByTwoProcessesAtOnceGrantsOnce) {
    server::PgDatabase first(Url());
    server::PgDatabase second(Url());
    server::PreparePgStorage(first.Conn(), 0);
    const int64_t account = server::Accounts(first).Create(*server::DeviceIdentity("twice"), 0).id;

    auto serve = [&](server::Database& db, const std::function<void()>& beside) {
        return server::RunTransaction(db, server::TransactionKind::Write, [&](server::Transaction&) {
            server::ReplyCache cache(db);
            server::CachedReply kept;
            if (cache.Find(account, "call-1", kept)) return "from the cache: " + kept.reply;
            beside();
            cache.Store(account, "call-1", {"Cloud", "Grant", "granted"}, 0);
            auto records = server::OpenPlayerRecords(db, account);
            const int64_t gold = records->Currency("GO").value_or(server::StoredCurrency{}).amount;
            records->PutCurrency("GO", {gold + 100, 0});
            return std::string("ran");
        });
    };
    const uint64_t retriesBefore = server::ProcessStorageCounters().retries.load();
    std::string secondAnswer;
    bool besideRan = false;
    const std::string firstAnswer = serve(first, [&] {
        if (besideRan) return;
        besideRan = true;
        secondAnswer = serve(second, [] {});
    });
    EXPECT_EQ(secondAnswer, "ran");
    EXPECT_EQ(firstAnswer, "from the cache: granted");
    EXPECT_EQ(server::ProcessStorageCounters().retries.load() - retriesBefore, 1u);
    EXPECT_EQ(server::OpenPlayerRecords(first, account)->Currency("GO")->amount, 100) << "granted once";
}

TEST_F(PgEngineTest, AFailedStatementRollsItsTransactionBackAndTheConnectionServesOn) {
    PgConnection conn(Url());
    server::PreparePgStorage(conn, 0);
    const int64_t account = pgtest::AddTestAccount(conn, "failing");
    const uint64_t errorsBefore = server::ProcessStorageCounters().errors.load();
    try {
        server::RunPgTransaction(conn, PgTransaction::Kind::Write, [&](PgTransaction&) {
            auto records = server::OpenPgPlayerRecords(conn, account);
            records->PutUserData("CardData", "lost", 0);
            records->AddItem({"same", "x", "x", 0});
            records->AddItem({"same", "x", "x", 0});
        });
        ADD_FAILURE() << "a second item under one instance id was stored";
    } catch (const server::PgError& e) {
        EXPECT_EQ(e.SqlState(), server::kPgUniqueViolation) << e.what();
    }
    try {
        server::RunPgTransaction(conn, PgTransaction::Kind::Read, [&](PgTransaction&) {
            server::OpenPgPlayerRecords(conn, account)->PutUserData("CardData", "read-only", 0);
        });
        ADD_FAILURE() << "a read transaction wrote";
    } catch (const server::PgError& e) {
        EXPECT_EQ(e.SqlState(), "25006") << e.what();
    }
    EXPECT_EQ(server::ProcessStorageCounters().errors.load() - errorsBefore, 2u);
    EXPECT_FALSE(conn.InTransaction());
    auto records = server::OpenPgPlayerRecords(conn, account);
    EXPECT_FALSE(records->UserData("CardData"));
    EXPECT_TRUE(records->Inventory().empty());
    EXPECT_EQ(records->UserDataVersion(), 0);
}

TEST_F(PgEngineTest, WritesThatWaitForTheNextStatementLandWithItOrFailTheirWholeTransaction) {
    PgConnection conn(Url());
    conn.Script("CREATE TABLE queued (id BIGINT PRIMARY KEY, note TEXT)");
    auto notes = [&](const char* note) { return conn.Run("SELECT COUNT(*) FROM queued WHERE note = $1", note).Int(0, 0); };

    // More writes than one pipeline holds: each seen by the next read of the transaction, kept by its commit.
    conn.Begin(true);
    for (int i = 0; i < 150; ++i) conn.Send("INSERT INTO queued (id, note) VALUES ($1, 'kept')", i);
    EXPECT_EQ(conn.Run("SELECT COUNT(*) FROM queued").Int(0, 0), 150);
    conn.Send("UPDATE queued SET note = 'last' WHERE id = $1", 149);
    conn.Commit();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(notes("last"), 1);

    // A waiting write that fails, with good ones before and after it: thrown by the commit, or by
    // the next statement, and none of the transaction's writes is kept.
    for (const bool byCommit : {true, false}) {
        conn.Begin(true);
        conn.Send("UPDATE queued SET note = 'lost' WHERE id = $1", 1);
        conn.Send("INSERT INTO queued (id, note) VALUES ($1, 'twice')", 2);
        conn.Send("UPDATE queued SET note = 'lost' WHERE id = $1", 3);
        try {
            if (byCommit) conn.Commit();
            else conn.Run("SELECT 1");
            ADD_FAILURE() << "a second row under one key was written";
        } catch (const server::PgError& e) {
            EXPECT_EQ(e.SqlState(), server::kPgUniqueViolation) << e.what();
        }
        if (!byCommit) conn.Rollback();
        EXPECT_FALSE(conn.InTransaction());
        EXPECT_EQ(notes("lost"), 0);
    }

    // A statement that fails to prepare fails alike each time it is sent; the connection serves on.
    for (int attempt = 0; attempt < 2; ++attempt) {
        conn.Begin(true);
        conn.Send("INSERT INTO no_such_table (id) VALUES ($1)", attempt);
        try {
            conn.Commit();
            ADD_FAILURE() << "a write to a missing table committed";
        } catch (const server::PgError& e) {
            EXPECT_EQ(e.SqlState(), "42P01") << e.what();
        }
    }

    // Rolled back before they were sent: gone with the transaction.
    conn.Begin(true);
    conn.Send("UPDATE queued SET note = 'rolled back' WHERE id = $1", 5);
    conn.Rollback();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(notes("rolled back"), 0);
    EXPECT_EQ(notes("kept"), 149);
}

// clock_timestamp() differs each time the server runs a statement, so it tells a kept read from a run.
TEST_F(PgEngineTest, AReadRepeatedInATransactionIsAnsweredFromItUntilTheTransactionWritesThatTable) {
    PgConnection conn(Url());
    PgConnection other(Url());
    conn.Script("CREATE TABLE kept (id BIGINT PRIMARY KEY, note TEXT); CREATE TABLE beside (id BIGINT);"
                "INSERT INTO kept VALUES (1, 'first'), (2, 'second')");
    struct Seen {
        std::string note, at;
    };
    auto read = [&](int64_t id) {
        auto rows = conn.Read("kept", "SELECT note, clock_timestamp()::text FROM kept WHERE id = $1", id);
        return Seen{rows.Text(0, 0), rows.Text(0, 1)};
    };

    conn.Begin(true);
    const Seen first = read(1);
    EXPECT_EQ(read(2).note, "second") << "other values, another read";
    EXPECT_EQ(read(1).at, first.at) << "the same read again is answered from the transaction";
    conn.Send("INSERT INTO beside VALUES ($1)", 1);
    EXPECT_EQ(read(1).at, first.at) << "a write to another table changes nothing it read";
    conn.Send("UPDATE kept SET note = $1 WHERE id = 1", "changed");
    const Seen changed = read(1);
    EXPECT_EQ(changed.note, "changed") << "its own write to the table is read";
    EXPECT_NE(changed.at, first.at);
    conn.Commit();

    other.Run("UPDATE kept SET note = 'by another' WHERE id = 1");
    conn.Begin(false);
    EXPECT_EQ(read(1).note, "by another") << "a new transaction reads afresh";
    conn.Commit();

    // Outside a snapshot transaction every read runs.
    const Seen alone = read(1);
    EXPECT_NE(read(1).at, alone.at);
    conn.Script("BEGIN");   // read committed: another's commit shows in the next statement
    EXPECT_EQ(read(1).note, "by another");
    other.Run("UPDATE kept SET note = 'later' WHERE id = 1");
    EXPECT_EQ(read(1).note, "later");
    conn.Script("COMMIT");
}

TEST_F(PgEngineTest, AConnectionTheServerDroppedIsOpenedAgainForTheNextTransaction) {
    PgConnection conn(Url());
    server::PreparePgStorage(conn, 0);
    const int64_t pid = conn.Run("SELECT pg_backend_pid()").Int(0, 0);
    PgConnection admin(mDb.AdminUrl());
    admin.Run("SELECT pg_terminate_backend($1::int)", pid);
    EXPECT_THROW(conn.Run("SELECT 1"), server::PgError);
    const int64_t account = server::RunPgTransaction(conn, PgTransaction::Kind::Write, [&](PgTransaction&) {
        return pgtest::AddTestAccount(conn, "after the drop");
    });
    EXPECT_GT(account, 0);
    EXPECT_NE(conn.Run("SELECT pg_backend_pid()").Int(0, 0), pid);
}

TEST_F(PgEngineTest, NicknamesClashIgnoringTheCaseOfAsciiLettersOnly) {
    PgConnection conn(Url());
    server::PreparePgStorage(conn, 0);
    auto name = [&](const std::string& player, const char* nickname) {
        const int64_t id = pgtest::AddTestAccount(conn, player);
        try {
            conn.Run("UPDATE accounts SET display_name = $1 WHERE id = $2", nickname, id);
            return true;
        } catch (const server::PgError& e) {
            EXPECT_EQ(e.SqlState(), server::kPgUniqueViolation) << e.what();
            return false;
        }
    };
    EXPECT_TRUE(name("p1", "Shaman"));
    EXPECT_FALSE(name("p2", "sHAMAN"));
    EXPECT_TRUE(name("p3", "\xC3\x84rger"));   // as SQLite's NOCASE: only A-Z fold
    EXPECT_TRUE(name("p4", "\xC3\xA4rger"));
    EXPECT_FALSE(name("p5", "\xC3\x84RGER"));
}

TEST_F(PgEngineTest, AnUnreachableServerFailsToConnectWithoutShowingThePassword) {
    try {
        PgConnection conn("postgresql://player:hunter2@127.0.0.1:1/brackmoor?connect_timeout=2");
        ADD_FAILURE() << "connected to a closed port";
    } catch (const server::PgError& e) {
        EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
    }
}

// A socket that takes connections and never says a word.
class SilentListener {
public:
    SilentListener() {
        mFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(mFd, 4);
        socklen_t len = sizeof addr;
        getsockname(mFd, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
    }
    ~SilentListener() { close(mFd); }
    int Port() const { return mPort; }

private:
    int mFd = -1;
    int mPort = 0;
};

TEST_F(PgEngineTest, TheHealthProbeAnswersWhetherTheDatabaseAnswersWithinItsTimeout) {
    using namespace std::chrono_literals;
    std::string why;
    EXPECT_TRUE(server::ProbePostgres(Url(), 1000ms, &why)) << why;

    why.clear();
    EXPECT_FALSE(server::ProbePostgres("postgresql://postgres@127.0.0.1:1/postgres", 1000ms, &why));
    EXPECT_NE(why, "");

    SilentListener silent;
    const auto start = std::chrono::steady_clock::now();
    why.clear();
    EXPECT_FALSE(server::ProbePostgres("postgresql://postgres@127.0.0.1:" + std::to_string(silent.Port()) + "/postgres",
                                       300ms, &why));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_NE(why, "");
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 2s) << "the probe keeps to its timeout";
}

}  // namespace
