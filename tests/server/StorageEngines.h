// The storage engines as one test parameter: a test written against these classes runs on SQLite
// (a file in a temporary folder) and on PostgreSQL (a schema of the run's test cluster) alike.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "postgres/PgTestDatabase.h"
#include "server/Accounts.h"
#include "server/Database.h"
#include "server/PlayerRecords.h"
#include "server/Schema.h"
#include "server/TransactionRetry.h"
#include "server/postgres/PgDatabase.h"
#include "server/postgres/PgMigrations.h"

namespace enginetest {

enum class Engine { Sqlite, Postgres };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}
inline void PrintTo(Engine engine, std::ostream* out) { *out << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL"); }

// One open transaction; destroyed uncommitted, it rolls back.
class OpenTransaction {
public:
    OpenTransaction(std::shared_ptr<server::Database> db, int64_t account, bool write)
        : mDb(std::move(db)),
          mTx(*mDb, write ? server::TransactionKind::Write : server::TransactionKind::Read),
          mRecords(server::OpenPlayerRecords(*mDb, account)) {}
    server::PlayerRecords& Records() { return *mRecords; }
    server::Database& Db() { return *mDb; }
    void Commit() { mTx.Commit(); }

private:
    std::shared_ptr<server::Database> mDb;   // kept open for as long as the transaction
    server::Transaction mTx;
    std::unique_ptr<server::PlayerRecords> mRecords;
};

// One connection, as another server process or tool would hold it.
class Connection {
public:
    Connection(std::shared_ptr<server::Database> db, int64_t account) : mDb(std::move(db)), mAccount(account) {}
    std::unique_ptr<OpenTransaction> Begin(bool write) {
        return std::make_unique<OpenTransaction>(mDb, mAccount, write);
    }
    // A write run as the server runs a call: waited for, or run again after a conflict.
    void Write(const std::function<void(server::PlayerRecords&)>& body) {
        server::RunTransaction(*mDb, server::TransactionKind::Write, [&](server::Transaction&) {
            body(*server::OpenPlayerRecords(*mDb, mAccount));
        });
    }
    server::Database& Db() { return *mDb; }

private:
    std::shared_ptr<server::Database> mDb;
    int64_t mAccount;
};

// A fresh database of the engine under test, with one account whose records the tests use.
class EngineFixture : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Sqlite) {
            mDir = std::filesystem::temp_directory_path() /
                   ("brackmoor-engine-" + std::to_string(getpid()) + "-" + std::to_string(sNext++));
            std::filesystem::create_directories(mDir);
            auto db = server::OpenDatabase(Path());
            server::CreateSchema(*db);
            mAccount = server::Accounts(*db).Create(*server::DeviceIdentity("engine-test"), 0).id;
            return;
        }
        mPg = std::make_unique<pgtest::PgTestDatabase>();
        if (!mPg->Available()) GTEST_SKIP() << mPg->WhyNot();
        server::PgDatabase db(mPg->Url());
        server::PreparePgStorage(db.Conn(), 0);
        mAccount = server::Accounts(db).Create(*server::DeviceIdentity("engine-test"), 0).id;
    }
    void TearDown() override {
        if (!mDir.empty()) std::filesystem::remove_all(mDir);
    }

    std::shared_ptr<server::Database> OpenDb() {
        if (GetParam() == Engine::Sqlite) return server::OpenDatabase(Path());
        return std::make_shared<server::PgDatabase>(mPg->Url());
    }
    std::unique_ptr<Connection> Connect() { return std::make_unique<Connection>(OpenDb(), mAccount); }
    // A transaction on a new connection: what another process or tool sees.
    std::unique_ptr<OpenTransaction> BeginApart(bool write) {
        return std::make_unique<OpenTransaction>(OpenDb(), mAccount, write);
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
