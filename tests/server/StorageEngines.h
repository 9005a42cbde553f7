// The storage engines as one test parameter: a test written against these classes runs on SQLite
// (a file in a temporary folder) and on PostgreSQL (a schema of the run's test cluster) alike.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "postgres/PgTestDatabase.h"
#include "server/Accounts.h"
#include "server/Database.h"
#include "server/PlayerRecords.h"
#include "server/Schema.h"
#include "server/postgres/PgMigrations.h"
#include "server/postgres/PgPlayerRecords.h"
#include "server/postgres/PgTransaction.h"

namespace enginetest {

enum class Engine { Sqlite, Postgres };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

// One open transaction on one connection.
class OpenTransaction {
public:
    virtual ~OpenTransaction() = default;
    virtual server::PlayerRecords& Records() = 0;
    virtual void Commit() = 0;   // destroyed uncommitted, it rolls back
};

// One connection, as another server process or tool would hold it.
class Connection {
public:
    virtual ~Connection() = default;
    virtual std::unique_ptr<OpenTransaction> Begin(bool write) = 0;
    // A write run as the server runs a call: waited for, or run again after a conflict.
    virtual void Write(const std::function<void(server::PlayerRecords&)>& body) = 0;
};

class SqliteTransaction final : public OpenTransaction {
public:
    SqliteTransaction(server::Database& db, int64_t account, bool write)
        : mTx(db, write ? server::Transaction::Kind::Write : server::Transaction::Kind::Read),
          mRecords(server::OpenPlayerRecords(db, account)) {}
    server::PlayerRecords& Records() override { return *mRecords; }
    void Commit() override { mTx.Commit(); }

private:
    server::Transaction mTx;
    std::unique_ptr<server::PlayerRecords> mRecords;
};

class SqliteConnection final : public Connection {
public:
    SqliteConnection(const std::string& path, int64_t account) : mDb(path), mAccount(account) {}
    std::unique_ptr<OpenTransaction> Begin(bool write) override {
        return std::make_unique<SqliteTransaction>(mDb, mAccount, write);
    }
    void Write(const std::function<void(server::PlayerRecords&)>& body) override {
        SqliteTransaction tx(mDb, mAccount, true);
        body(tx.Records());
        tx.Commit();
    }

private:
    server::Database mDb;
    int64_t mAccount;
};

class PgOpenTransaction final : public OpenTransaction {
public:
    PgOpenTransaction(server::PgConnection& conn, int64_t account, bool write)
        : mTx(conn, write ? server::PgTransaction::Kind::Write : server::PgTransaction::Kind::Read),
          mRecords(server::OpenPgPlayerRecords(conn, account)) {}
    server::PlayerRecords& Records() override { return *mRecords; }
    void Commit() override { mTx.Commit(); }

private:
    server::PgTransaction mTx;
    std::unique_ptr<server::PlayerRecords> mRecords;
};

class PgTestConnection final : public Connection {
public:
    PgTestConnection(const std::string& url, int64_t account) : mConn(url), mAccount(account) {}
    std::unique_ptr<OpenTransaction> Begin(bool write) override {
        return std::make_unique<PgOpenTransaction>(mConn, mAccount, write);
    }
    void Write(const std::function<void(server::PlayerRecords&)>& body) override {
        server::RunPgTransaction(mConn, server::PgTransaction::Kind::Write, [&](server::PgTransaction&) {
            auto records = server::OpenPgPlayerRecords(mConn, mAccount);
            body(*records);
        });
    }

private:
    server::PgConnection mConn;
    int64_t mAccount;
};

// A transaction on a connection of its own, which it closes after it.
class OwningTransaction final : public OpenTransaction {
public:
    OwningTransaction(std::unique_ptr<Connection> conn, bool write) : mConn(std::move(conn)), mTx(mConn->Begin(write)) {}
    server::PlayerRecords& Records() override { return mTx->Records(); }
    void Commit() override { mTx->Commit(); }

private:
    std::unique_ptr<Connection> mConn;
    std::unique_ptr<OpenTransaction> mTx;
};

inline void PrintTo(Engine engine, std::ostream* out) { *out << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL"); }

// A fresh database of the engine under test, with one account whose records the tests use.
class EngineFixture : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Sqlite) {
            mDir = std::filesystem::temp_directory_path() /
                   ("brackmoor-engine-" + std::to_string(getpid()) + "-" + std::to_string(sNext++));
            std::filesystem::create_directories(mDir);
            server::Database db(Path());
            server::CreateSchema(db);
            mAccount = server::Accounts(db).Create(*server::DeviceIdentity("engine-test"), 0).id;
            return;
        }
        mPg = std::make_unique<pgtest::PgTestDatabase>();
        if (!mPg->Available()) GTEST_SKIP() << mPg->WhyNot();
        server::PgConnection conn(mPg->Url());
        server::PreparePgStorage(conn, 0);
        mAccount = pgtest::AddTestAccount(conn, "engine-test");
    }
    void TearDown() override {
        if (!mDir.empty()) std::filesystem::remove_all(mDir);
    }

    std::unique_ptr<Connection> Connect() {
        if (GetParam() == Engine::Sqlite) return std::make_unique<SqliteConnection>(Path(), mAccount);
        return std::make_unique<PgTestConnection>(mPg->Url(), mAccount);
    }
    // A transaction on a new connection: what another process or tool sees.
    std::unique_ptr<OpenTransaction> BeginApart(bool write) {
        return std::make_unique<OwningTransaction>(Connect(), write);
    }
    int64_t Account() const { return mAccount; }

private:
    std::string Path() const { return (mDir / "backend.db").string(); }

    static inline int sNext = 0;
    std::filesystem::path mDir;
    std::unique_ptr<pgtest::PgTestDatabase> mPg;
    int64_t mAccount = 0;
};

}  // namespace enginetest
