// Every battle start deals the battle's seed from the backend's generator and keeps it in the open
// battle with a snapshot of what the battle's replay reads, as the start found it.
#include <filesystem>
#include <set>
#include <string>

#include "BattleFixture.h"
#include "server/PvpBots.h"

namespace {

class BattleSeedTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        mServer->Administer(server::EnsurePvpBots);
        SetStatistic("PlayerLevel", 7);   // every mode is open
        SetCurrency("HE", 50);
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(BattleSeedTest);

struct StartCase {
    const char* function;
    nlohmann::json body;
};

TEST_P(BattleSeedTest, EveryStartAnswersTheSeedItKeepsWithTheDeckAsTheStartFoundIt) {
    // kNoon is a Tuesday: the dungeon of the day.
    const StartCase starts[] = {{"StartStageBattle", {{"stageId", 1001}, {"itemList", nullptr}}},
                                {"StartInfiniteWaveBattle", json::object()},
                                {"StartDailyDungeonBattle", {{"dailyDungeonId", 1020}}}};
    std::set<int64_t> seeds;
    for (const StartCase& start : starts) {
        SCOPED_TRACE(start.function);
        const json deck = UserData("Deck");
        json reply = Run(start.function, start.body);
        ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
        ASSERT_TRUE(reply.contains("BattleSeed") && reply["BattleSeed"].is_number_integer()) << reply.dump();
        const int64_t seed = reply["BattleSeed"].get<int64_t>();
        EXPECT_GE(seed, 0);
        EXPECT_LT(seed, int64_t{1} << 31);
        seeds.insert(seed);
        const json open = UserData("CurrentBattle");
        EXPECT_EQ(open["seed"], seed);
        ASSERT_TRUE(open["snapshot"]["UserData"].contains("Deck")) << open.dump();
        EXPECT_EQ(json::parse(open["snapshot"]["UserData"]["Deck"].get<std::string>()), deck);
        EXPECT_EQ(open["snapshot"]["Statistics"]["PlayerLevel"], 7);
        // A deck change after the start leaves the battle's snapshot as it was.
        json changed = deck;
        changed["0"] = json::array({0, 0, 0, 0, 0, 0, 0, 0});
        Store("Deck", changed);
        EXPECT_EQ(UserData("CurrentBattle")["snapshot"], open["snapshot"]);
        Store("Deck", deck);
    }
    EXPECT_EQ(seeds.size(), 3u) << "each start deals a seed of its own";
}

TEST_P(BattleSeedTest, AVersusStartKeepsTheOpponentsStoredDeckInTheSnapshot) {
    json board = Call(mPlayer, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}});
    std::string bot;
    for (const auto& entry : board["data"]["Leaderboard"])
        if (entry["PlayFabId"] != mPlayer.id) bot = entry["PlayFabId"];
    ASSERT_FALSE(bot.empty());
    json enemy = Run("GetEnemyUserData", {{"Id", bot}});
    ASSERT_EQ(GameErrorOf(enemy), 0);
    json reply = Run("StartPVPBattle");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    const json open = UserData("CurrentBattle");
    EXPECT_EQ(open["seed"], reply["BattleSeed"]);
    const json& opponent = open["snapshot"]["Opponent"];
    EXPECT_EQ(opponent["Id"], bot);
    EXPECT_EQ(opponent["UserData"], enemy["UserData"]) << "the opponent as the search showed them";
    EXPECT_EQ(opponent["Statistics"], enemy["Statistics"]);
}

// Played twice from a copy of the SQLite file.
class BattleSeedSqliteFileTest : public OnSqlite<BattleSeedTest> {};

TEST_F(BattleSeedSqliteFileTest, DealingSeedsMovesNoRewardDrawAndTheSeedsFollowFromTheBackendsSeed) {
    // One backend file played twice from the same records, each time on a backend just opened
    // (seed 7): once a start and its end, once a second start before the end. The end's rewards
    // must be the same draw either way; only the battle seeds come from their own stream.
    mServer.reset();
    const std::filesystem::path saved = DatabasePath() + ".saved";
    std::filesystem::copy_file(DatabasePath(), saved);
    const auto playFrom = [&](int starts, std::vector<int64_t>& seeds) {
        mServer.reset();
        std::filesystem::copy_file(saved, DatabasePath(), std::filesystem::copy_options::overwrite_existing);
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(DatabasePath() + side);
        Start();
        server::RegisterGameFunctions(*mServer);
        for (int i = 0; i < starts; ++i) {
            json reply = StartStage(1001);
            EXPECT_EQ(GameErrorOf(reply), 0) << reply.dump();
            seeds.push_back(reply.value("BattleSeed", int64_t{-1}));
        }
        json ended = EndStage(1001, true, 3);
        EXPECT_EQ(GameErrorOf(ended), 0) << ended.dump();
        return ended;
    };
    std::vector<int64_t> once, twice;
    const json endedOnce = playFrom(1, once);
    const json endedTwice = playFrom(2, twice);
    // The second start took a heart more; every other amount is the end's draw.
    json onceRest = endedOnce, twiceRest = endedTwice;
    EXPECT_EQ(onceRest["Heart"].get<int64_t>(), twiceRest["Heart"].get<int64_t>() + 1);
    onceRest.erase("Heart");
    twiceRest.erase("Heart");
    EXPECT_EQ(onceRest, twiceRest) << "a second start moved the end's reward draw";
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(once[0], twice[0]) << "a backend of the same seed deals the same first seed";
    EXPECT_NE(twice[0], twice[1]);
}

}  // namespace
