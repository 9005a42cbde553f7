// A table value that breaks one of the server's own rules (a negative price) refuses the call
// that meets it, with a log line; the process and the player's records go on untouched.
#include <filesystem>
#include <string>

#include "BackendFixture.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/BattleStartFunctions.h"

namespace {
namespace fs = std::filesystem;

class TableValueRefusalTest : public BackendFixture {
protected:
    // The sample tables with the first stage's heart cost made negative after the load (which
    // refuses such a cell itself): a value past the loader's checks must still not break a call.
    static void SetUpTestSuite() {
        auto outcome = DataManager::StaticLoadProtoData(fs::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas");
        ASSERT_TRUE(outcome.ok) << outcome.Describe();
        const_cast<StageProto*>(DataManager::AllStages().Find(1001))->HeartConsumeCount = -5;
    }
    static void TearDownTestSuite() {
        DataManager::StaticLoadProtoData(fs::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas");
    }
    void SetUp() override {
        BackendFixture::SetUp();
        if (IsSkipped()) return;
        server::RegisterBattleStartFunctions(*mServer);
        mPlayer = Guest("device-1");
    }
    int64_t Hearts() { return Call(mPlayer, "GetInventory")["data"]["VirtualCurrency"]["HE"]; }

    Player mPlayer;
};
BACKEND_TEST_ON_BOTH_ENGINES(TableValueRefusalTest);
}  // namespace

TEST_P(TableValueRefusalTest, ANegativeHeartCostRefusesTheStartWithALogLine) {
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
