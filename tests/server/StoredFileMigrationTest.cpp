// A backend file made before the storage had a schema version opens with today's code, migrates
// to the newest schema, and serves the same player through the real calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ReplaysAsClaimed.h"
#include "BattleLogStandIn.h"
#include "engine/Log.h"
#include "server/Clock.h"
#include "server/Database.h"
#include "server/GameBackend.h"
#include "server/GameMigrations.h"
#include "server/Migrations.h"
#include "server/Protocol.h"

namespace {
using nlohmann::json;

// Opens a real game backend on a copy of a stored database file and checks that the player in it
// comes through the schema migrations intact. SetUp copies the file, Open starts the backend and
// logs in, and the tests then go through Send, by way of Combined for reading the player and Run
// for cloud calls. Open must come before either, since it sets both the backend and the session
// ticket. The clock is held at the moment the expected answer was recorded.
const std::string kFixtures = BRACKMOOR_SOURCE_DIR "/tests/server/fixtures";
// When the fixture's backend gave its answer.
constexpr int64_t kAnsweredAt = 1798452393;

// Each test gets its own copy of the file, and the backend can be closed and opened again on it
// within a test.
class StoredFileMigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        mDir = std::filesystem::temp_directory_path() / ("brackmoor-migration-test-" + std::to_string(::getpid()));
        // The folder is named by process id, so one left by an earlier run with the same id is
        // cleared before the copy.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        // Opening migrates the file in place, so the tests work on a copy and the fixture keeps
        // its old schema.
        std::filesystem::copy_file(kFixtures + "/backend.db", Path());
        mClock = std::make_shared<server::ManualClock>(kAnsweredAt);
    }
    void TearDown() override {
        // The backend goes first, so its database is closed before the folder is deleted.
        mBackend.reset();
        std::filesystem::remove_all(mDir);
    }
    std::string Path() const { return (mDir / "backend.db").string(); }

    // A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop there too.
    void Open() {
        server::BackendOptions options;
        options.databasePath = Path();
        options.clock = mClock;
        options.seed = 44;
        options.verifier = AnswerAsClaimed();
        std::string error;
        mBackend = server::CreateGameBackend(std::move(options), BRACKMOOR_SOURCE_DIR "/assets", error);
        ASSERT_TRUE(mBackend) << error;
        json login = Send(protocol::CallKind::Login, "Guest", {{"CustomId", "fixture-device-1"}}, "");
        ASSERT_TRUE(login.value("ok", false)) << login.dump();
        mTicket = login["data"]["SessionTicket"];
    }
    // Every request gets a new id, because a repeated one may be answered from the reply cache.
    // The counter runs on when the backend is reopened.
    json Send(protocol::CallKind kind, const std::string& name, const json& body, const std::string& ticket) {
        server::BackendRequest request{kind, name, "migration-" + std::to_string(mCalls++), ticket, body};
        return mBackend->Handle(request);
    }
    json Combined() {
        json reply = Send(protocol::CallKind::Standard, "Combine",
                          {{"InfoRequestParameters",
                            {{"GetUserVirtualCurrency", true}, {"GetUserData", true}, {"GetPlayerStatistics", true},
                             {"GetUserInventory", true}, {"GetPlayerProfile", true}, {"GetUserAccountInfo", true}}}},
                          mTicket);
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply["data"];
    }
    json Run(const std::string& function, const json& body) {
        json reply = Send(protocol::CallKind::Cloud, function, body, mTicket);
        // Checks that the request was accepted and the function ran without an error. A refusal by
        // the game's rules sits inside FunctionResult and is left to the caller.
        EXPECT_TRUE(reply.value("ok", false) && reply["data"]["Error"].is_null()) << reply.dump();
        return reply["data"]["FunctionResult"];
    }

    std::filesystem::path mDir;
    std::shared_ptr<server::ManualClock> mClock;
    std::unique_ptr<server::BackendServer> mBackend;
    std::string mTicket;
    int mCalls = 0;
};

TEST_F(StoredFileMigrationTest, AFileFromBeforeSchemaVersionsReachesTheNewestSchemaAndAnswersAsItsBackendDid) {
    {
        // The database handle is a temporary that ends with this statement, so the file is closed
        // before the backend opens it.
        EXPECT_EQ(server::SchemaVersion(*server::OpenDatabase(Path())), 0);
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    std::ifstream file(kFixtures + "/backend-answer.json");
    json answered = json::parse(file);
    // The file predates the stage ranking statistics: the first migration derives the player's
    // from its four cleared stages, in name order among the others.
    json& statistics = answered["InfoResultPayload"]["PlayerStatistics"];
    // Finds the first name sorting after MaxStage, or the end of the list. JSON arrays compare in
    // order, so the entry must go exactly where the backend lists it.
    auto at = std::find_if(statistics.begin(), statistics.end(),
                           [](const json& s) { return s["StatisticName"].get<std::string>() > "MaxStage"; });
    statistics.insert(at, json{{"StatisticName", "MaxStage"}, {"Value", 4}, {"Version", 0}});
    EXPECT_EQ(Combined(), answered) << "the same wallet, cards, decks, quests, stages, open battle and owed chests";
    mBackend.reset();

    // The expected version is read from the last migration in the list, so a new one needs no
    // change here.
    EXPECT_EQ(server::SchemaVersion(*server::OpenDatabase(Path())), server::GameMigrations().back().number);
}

// Chest 106 and the battle on stage 1005 were already in the file, so the calls act on migrated
// records rather than on ones made by this test.
TEST_F(StoredFileMigrationTest, TheMigratedPlayersOpenBattleAndOwedChestAreServedByTheCalls) {
    ASSERT_NO_FATAL_FAILURE(Open());
    json chest = Run("OpenPackageChest", {{"chestId", 106}});
    EXPECT_EQ(chest.value("cloudScriptErrorCode", 0), 0) << chest.dump();
    EXPECT_EQ(chest["Chest"]["Id"], 106);
    json ended =
        Run("EndBattle", {{"stageId", 1005}, {"clear", false}, {"starCount", 0}, {"battleLog", BattleLogStandIn()}});
    EXPECT_EQ(ended.value("cloudScriptErrorCode", 0), 0) << ended.dump();
    const json data = Combined()["InfoResultPayload"]["UserData"];
    EXPECT_FALSE(data.contains("CurrentBattle")) << "the open battle was ended";
    // Each user data value is JSON held as text and needs parsing again. A count of zero and a
    // missing entry both mean nothing is owed.
    EXPECT_EQ(json::parse(data["PendingChests"]["Value"].get<std::string>()).value("106", 0), 0);

    // Opened again, the migrated file runs no migration twice and keeps what the calls wrote.
    mBackend.reset();
    // A second backend has to read the file anew, so the ended battle must have been written to
    // disk.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(Combined()["InfoResultPayload"]["UserData"].contains("CurrentBattle"));
}

}  // namespace
