// A real backend on a temporary SQLite file with a clock the test moves.
#pragma once
#include <gtest/gtest.h>


#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ReplaysAsClaimed.h"
#include "BattleLogStandIn.h"
#include "SqliteTestSql.h"
#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/PurchaseReceipt.h"
#include "server/SocialTokens.h"

class BackendFixture : public ::testing::Test {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        static std::atomic<int> counter{0};
        mDir = std::filesystem::temp_directory_path() /
               ("brackmoor-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        mClock = std::make_shared<server::ManualClock>();
        Start();
    }
    void TearDown() override {
        mServer.reset();
        std::filesystem::remove_all(mDir);
    }

    // (Re)opens the backend on the same file, as after a restart.
    void Start(server::TitleConfig config = server::TitleConfig::Defaults()) {
        mServer.reset();
        server::BackendOptions options;
        options.databasePath = DatabasePath();
        options.config = std::move(config);
        options.clock = mClock;
        options.seed = 7;
        options.verifier = mVerifier;
        mServer = std::make_unique<server::BackendServer>(std::move(options));
    }
    std::string DatabasePath() const { return (mDir / "backend.db").string(); }

    // Every row of every table, each table's rows as text in sorted order: what a call that only
    // reads must leave as it found it. Read through a connection of its own.
    std::map<std::string, std::vector<std::string>> Rows() const {
        try {
            return sqlite_test::AllRows(DatabasePath());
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
    // The database file and its write-ahead log, in bytes.
    uintmax_t DatabaseBytes() const {
        std::error_code ec;
        uintmax_t bytes = std::filesystem::file_size(DatabasePath(), ec);
        if (ec) bytes = 0;
        uintmax_t log = std::filesystem::file_size(DatabasePath() + "-wal", ec);
        return ec ? bytes : bytes + log;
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
    std::shared_ptr<server::ManualClock> mClock;
    // Every battle end is found as claimed: the reward tests send no played log.
    std::shared_ptr<ReplaysAsClaimed> mVerifier = AnswerAsClaimed();
    std::unique_ptr<server::BackendServer> mServer;
    int mNextCall = 1;
};
