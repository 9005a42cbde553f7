// A table value that breaks one of the server's own rules (a negative price) refuses the call
// that meets it, with a log line; the process and the player's records go on untouched.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BackendFixture.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BattleStartFunctions.h"

namespace {
namespace fs = std::filesystem;

class TableValueRefusalTest : public BackendFixture {
protected:
    // The sample tables with the first stage's heart cost made negative.
    static void SetUpTestSuite() {
        sTables = fs::temp_directory_path() / ("brackmoor-bad-tables-" + std::to_string(::getpid()));
        fs::remove_all(sTables);
        fs::copy(fs::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas", sTables);
        std::ifstream in(sTables / "stage_cemetery.csv");
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string csv = text.str();
        // heart_consume_count is the 16th column; the first stage's row starts with 1001.
        size_t row = csv.find("\n1001,");
        size_t cell = row;
        for (int i = 0; i < 15; ++i) cell = csv.find(',', cell + 1);
        size_t end = csv.find(',', cell + 1);
        csv.replace(cell + 1, end - cell - 1, "-5");
        std::ofstream(sTables / "stage_cemetery.csv") << csv;
        auto outcome = DataManager::StaticLoadProtoData(sTables);
        ASSERT_TRUE(outcome.ok) << outcome.Describe();
    }
    static void TearDownTestSuite() {
        DataManager::StaticLoadProtoData(fs::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas");
        fs::remove_all(sTables);
    }
    void SetUp() override {
        BackendFixture::SetUp();
        server::RegisterBattleStartFunctions(*mServer);
        mPlayer = Guest("device-1");
    }
    int64_t Hearts() { return Call(mPlayer, "GetInventory")["data"]["VirtualCurrency"]["HE"]; }

    static inline fs::path sTables;
    Player mPlayer;
};
}  // namespace

TEST_F(TableValueRefusalTest, ANegativeHeartCostRefusesTheStartWithALogLine) {
    ASSERT_EQ(DataManager::AllStages().Find(1001)->HeartConsumeCount, -5);
    int64_t before = Hearts();
    engine::LogCapture log;
    // In-process and over the wire's envelope text alike.
    json direct = Cloud(mPlayer, "StartStageBattle", {{"stageId", 1001}});
    json text = json::parse(mServer->HandleText(
        R"({"kind":"cloud","name":"StartStageBattle","callId":"c-text","sessionTicket":")" + mPlayer.ticket +
            R"(","body":{"stageId":1001}})",
        protocol::CallKind::Cloud));
    for (const json& reply : {direct, text}) {
        ASSERT_TRUE(reply["ok"]) << reply.dump();
        EXPECT_TRUE(reply["data"]["FunctionResult"].is_null());
        EXPECT_EQ(reply["data"]["Error"]["Error"], "CloudScriptException") << reply.dump();
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "breaks the store's rules (check the game tables): negative price of 'HE'"));
    EXPECT_EQ(Hearts(), before);
    // The backend goes on answering, and a stage whose values are sound still starts.
    EXPECT_TRUE(Cloud(mPlayer, "StartStageBattle", {{"stageId", 1002}})["ok"]);
}
