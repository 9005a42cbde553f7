// A real backend with a clock the test moves, on the storage engine the test runs with: a
// temporary SQLite file, or a schema of its own on the run's PostgreSQL test cluster. A suite
// built on it runs on both (TEST_P and BACKEND_TEST_ON_BOTH_ENGINES); a suite about SQLite itself
// (its file, its older layouts) derives from OnSqlite<Fixture> and uses TEST_F.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ReplaysAsClaimed.h"
#include "BattleLogStandIn.h"
#include "SqliteTestSql.h"
#include "StorageEngines.h"
#include "postgres/PgTestSql.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/PurchaseReceipt.h"
#include "server/SocialTokens.h"

class BackendFixture : public ::testing::Test, public ::testing::WithParamInterface<enginetest::Engine> {
protected:
    using json = nlohmann::json;
    using Engine = enginetest::Engine;

    // The engine under test: the suite's parameter (OnSqlite fixes it).
    virtual Engine Storage() const { return GetParam(); }
    bool OnPostgres() const { return Storage() == Engine::Postgres; }

    // Skips (with the reason) when the engine is PostgreSQL and no test cluster runs; a fixture
    // deriving from this one returns from its own SetUp when IsSkipped().
    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() /
               ("brackmoor-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        mClock = std::make_shared<server::ManualClock>();
        if (OnPostgres()) {
            mPg = std::make_unique<pgtest::PgTestDatabase>();
            if (!mPg->Available()) GTEST_SKIP() << mPg->WhyNot();
        }
        Start();
    }
    void TearDown() override {
        mServer.reset();
        mPg.reset();
        std::filesystem::remove_all(mDir);
    }

    // (Re)opens the backend on the same file, as after a restart.
    void Start(server::TitleConfig config = server::TitleConfig::Defaults()) {
        mServer.reset();
        server::BackendOptions options;
        options.databasePath = DatabaseTarget();
        options.config = std::move(config);
        options.clock = mClock;
        options.seed = 7;
        options.verifier = mVerifier;
        mServer = std::make_unique<server::BackendServer>(std::move(options));
    }
    // What --db names: the SQLite file or the PostgreSQL schema's URL.
    std::string DatabaseTarget() const { return OnPostgres() ? mPg->Url() : SqliteFile(); }
    // Closes the backend and leaves an empty database in place of its own (Start() opens it).
    void FreshDatabase() {
        mServer.reset();
        if (OnPostgres()) {
            mPg.reset();
            mPg = std::make_unique<pgtest::PgTestDatabase>();
            return;
        }
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    // The SQLite file, for a suite about SQLite itself.
    std::string DatabasePath() const {
        if (OnPostgres()) ADD_FAILURE() << "a SQLite file asked for on PostgreSQL";
        return SqliteFile();
    }

    // Every row of every table, each table's rows as text in sorted order: what a call that only
    // reads must leave as it found it. Read through a connection of its own.
    std::map<std::string, std::vector<std::string>> Rows() const {
        try {
            return OnPostgres() ? pgtest::AllRows(mPg->Url()) : sqlite_test::AllRows(SqliteFile());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
    }
    size_t RowCount(const std::string& table) const {
        auto rows = Rows();
        auto it = rows.find(table);
        return it == rows.end() ? 0 : it->second.size();
    }
    // The database file and its write-ahead log (on PostgreSQL the schema's tables), in bytes.
    uintmax_t DatabaseBytes() const {
        if (OnPostgres()) return pgtest::SchemaBytes(mPg->Url());
        std::error_code ec;
        uintmax_t bytes = std::filesystem::file_size(SqliteFile(), ec);
        if (ec) bytes = 0;
        uintmax_t log = std::filesystem::file_size(SqliteFile() + "-wal", ec);
        return ec ? bytes : bytes + log;
    }
    // How many session rows are kept under exactly this text as their ticket hash.
    int64_t SessionsStoredAs(std::string_view text) const {
        return OnPostgres() ? pgtest::SessionsStoredAs(mPg->Url(), text)
                            : sqlite_test::SessionsStoredAs(SqliteFile(), text);
    }
    // Takes the session table away, so that the next login fails on storage.
    void DropSessions() const {
        if (OnPostgres())
            pgtest::DropSessions(mPg->Url());
        else
            sqlite_test::DropSessions(SqliteFile());
    }
    // Statistics and migrations as a server of before them left the database (it must be closed).
    void DeleteStatistics(std::string_view namePattern) const {   // SQL LIKE pattern
        if (OnPostgres())
            pgtest::DeleteStatistics(mPg->Url(), namePattern);
        else
            sqlite_test::DeleteStatistics(SqliteFile(), namePattern);
    }
    void DeleteStatisticBases(std::string_view name) const {
        if (OnPostgres())
            pgtest::DeleteStatisticBases(mPg->Url(), name);
        else
            sqlite_test::DeleteStatisticBases(SqliteFile(), name);
    }
    void SetStatisticEverywhere(std::string_view name, int64_t value) const {
        if (OnPostgres())
            pgtest::SetStatisticEverywhere(mPg->Url(), name, value);
        else
            sqlite_test::SetStatisticEverywhere(SqliteFile(), name, value);
    }
    void ForgetMigrations(std::optional<int> number = std::nullopt) const {
        if (OnPostgres())
            pgtest::ForgetMigrations(mPg->Url(), number);
        else
            sqlite_test::ForgetMigrations(SqliteFile(), number);
    }

    json Send(protocol::CallKind kind, const std::string& name, const json& body, const std::string& callId,
              const std::string& ticket) {
        server::BackendRequest request;
        request.kind = kind;
        request.name = name;
        request.callId = callId;
        request.sessionTicket = ticket;
        request.body = body;
        return mServer->Handle(request);
    }

    json Login(const std::string& platform, const json& body) {
        return Send(protocol::CallKind::Login, platform, body, "login-" + std::to_string(mNextCall++), "");
    }
    struct Player {
        std::string id;
        std::string ticket;
    };
    Player Guest(const std::string& deviceId) {
        json reply = Login("Guest", {{"CustomId", deviceId}, {"CreateAccount", true}});
        EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
        return {reply["data"]["PlayFabId"], reply["data"]["SessionTicket"]};
    }

    json Call(const Player& player, const std::string& name, const json& body = json::object(),
              std::string callId = "") {
        if (callId.empty()) callId = "call-" + std::to_string(mNextCall++);
        return Send(protocol::CallKind::Standard, name, body, callId, player.ticket);
    }
    // A battle end without a "battleLog" of its own goes with BattleLogStandIn() (the game always
    // sends one); a test of the log's checks sends its own, null for none.
    json Cloud(const Player& player, const std::string& name, const json& body = json::object(),
               std::string callId = "") {
        if (callId.empty()) callId = "call-" + std::to_string(mNextCall++);
        if (IsBattleEnd(name) && body.is_object() && !body.contains("battleLog")) {
            json logged = body;
            logged["battleLog"] = BattleLogStandIn();
            return Send(protocol::CallKind::Cloud, name, logged, callId, player.ticket);
        }
        return Send(protocol::CallKind::Cloud, name, body, callId, player.ticket);
    }

    // A stand-in platform token as the sign-in issues it, under the backend's key.
    static std::string Token(const std::string& provider, const std::string& subject) {
        return server::SocialTokens(server::ProcessPurchaseKey()).Issue(provider, subject);
    }
    static std::string ErrorName(const json& reply) { return reply.at("error").at("name"); }
    static int ErrorCode(const json& reply) { return reply.at("error").at("code"); }

    std::filesystem::path mDir;
    std::unique_ptr<pgtest::PgTestDatabase> mPg;   // the schema on PostgreSQL
    std::shared_ptr<server::ManualClock> mClock;
    // Every battle end is found as claimed: the reward tests send no played log.
    std::shared_ptr<ReplaysAsClaimed> mVerifier = AnswerAsClaimed();
    std::unique_ptr<server::BackendServer> mServer;
    int mNextCall = 1;

private:
    std::string SqliteFile() const { return (mDir / "backend.db").string(); }
};

// A suite of the fixture about SQLite itself: its file, its pragmas, the layouts older servers left.
template <class Fixture>
class OnSqlite : public Fixture {
protected:
    enginetest::Engine Storage() const override { return enginetest::Engine::Sqlite; }
};

// Runs every TEST_P of the suite on SQLite and on PostgreSQL, named …/SQLite and …/PostgreSQL.
#define BACKEND_TEST_ON_BOTH_ENGINES(Fixture)                                                             \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture,                                                            \
                             ::testing::Values(enginetest::Engine::Sqlite, enginetest::Engine::Postgres), \
                             enginetest::EngineName)
