// Every read the game sends leaves the database's rows as they were and keeps no reply; the one
// exception is the season rollover's own work on the first call after a reset. Recharges are
// worked out on read and stored only by a call that spends or grants.
#include <map>
#include <string>

#include "GameFunctionFixture.h"
#include "server/CallEffects.h"
#include "server/Statistics.h"

namespace {

using TableRows = std::map<std::string, std::vector<std::string>>;

class ReadOnlyCallTest : public GameFunctionFixture {
protected:
    // Each read as the game sends it: the title's combined read, the season boards, the lobby's.
    std::map<std::string, std::vector<json>> Samples() const {
        const json everything = {{"GetUserAccountInfo", true}, {"GetUserInventory", true},
                                 {"GetUserVirtualCurrency", true}, {"GetUserData", true},
                                 {"GetPlayerStatistics", true}, {"GetPlayerProfile", true},
                                 {"GetTitleData", true}};
        return {
            {"Combine", {{{"PlayFabId", mPlayer.id}, {"InfoRequestParameters", everything}}}},
            {"GetLeaderBoard",
             {{{"StatisticName", "PVP"}, {"MaxResultsCount", 100}}, {{"StatisticName", "InfiniteWave"}},
              {{"StatisticName", "PVP"}, {"Version", 0}}, {{"StatisticName", "MaxStage"}}}},
            {"GetLeaderBoardAroundPlayer",
             {{{"StatisticName", "PVP"}, {"MaxResultsCount", 20}, {"PlayFabId", mPlayer.id}},
              {{"StatisticName", "InfiniteWave"}, {"MaxResultsCount", 1}}}},
            {"GetInventory", {json::object()}},
            {"GetTitleData", {{{"Keys", {"ShamanPassInitTime", "GameInspectioning"}}}, json::object()}},
            {"GetAccountInfo", {{{"PlayFabId", mPlayer.id}}}},
        };
    }
    // Sends every read once, each checked against the rows as they stood before it.
    void ExpectEveryReadLeavesTheRows(const std::string& when) {
        const auto samples = Samples();
        for (const server::CallName& read : server::ReadOnlyCalls()) {
            auto it = samples.find(std::string(read.name));
            ASSERT_NE(it, samples.end()) << "no sample body for the read " << read.name;
            for (const json& body : it->second) {
                SCOPED_TRACE(when + ": " + std::string(read.name) + " " + body.dump());
                const TableRows before = Rows();
                json reply = Send(read.kind, std::string(read.name), body, "read-" + std::to_string(mNextCall++),
                                  mPlayer.ticket);
                EXPECT_TRUE(reply["ok"]) << reply.dump().substr(0, 300);
                EXPECT_EQ(Rows(), before);
            }
        }
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(ReadOnlyCallTest);

}  // namespace

TEST_P(ReadOnlyCallTest, EveryReadTheGameSendsLeavesEveryRowAsItWas) {
    Run("UpdateInit");
    SetCurrency("HE", 10);   // hearts refilling
    mClock->Advance(std::chrono::minutes(25));
    Run("GetEnemyUserData", {{"Id", "missing"}});   // a refused call in between changes nothing either
    ExpectEveryReadLeavesTheRows("hearts refilling");

    // A currency the title added after the account was made: read at its initial amount, not stored.
    server::TitleConfig config = Config();
    config.currencies.push_back({"XT", 3, server::RechargeRule{5, 60}});
    Restart(config);
    server::RegisterGameFunctions(*mServer);
    Run("UpdateTutorial");   // a state-changing call first: the new currency stays unstored still
    ExpectEveryReadLeavesTheRows("a currency without a row");
    EXPECT_EQ(Currency("XT"), 3);
}

TEST_P(ReadOnlyCallTest, OnlyTheSeasonRolloverWritesOnTheFirstReadAfterAReset) {
    Run("UpdateInit");
    SetStatistic("PVP", 40);
    mClock->Advance(std::chrono::hours(24 * 8));   // past the weekly reset
    const TableRows before = Rows();
    json first = Call(mPlayer, "GetLeaderBoard", {{"StatisticName", "PVP"}});
    ASSERT_TRUE(first["ok"]) << first.dump();
    EXPECT_EQ(first["data"]["Version"], 1);
    const TableRows after = Rows();
    for (const auto& [table, rows] : after) {
        // The season rewards go into user data, whose version moves with them.
        const bool rollover = table == "statistic_versions" || table == "statistic_archive" || table == "statistics" ||
                              table == "statistic_ranks" || table == "user_data" || table == "user_data_versions" ||
                              table == "account_counters";
        if (!rollover) EXPECT_EQ(rows, before.at(table)) << table;
    }
    EXPECT_NE(after.at("statistic_archive"), before.at("statistic_archive"));
    ExpectEveryReadLeavesTheRows("after the rollover");
}

TEST_P(ReadOnlyCallTest, ARechargeIsWorkedOutOnReadAndStoredOnlyBySpendingOrGranting) {
    SetCurrency("HE", 10);
    const TableRows set = Rows();
    mClock->Advance(std::chrono::minutes(25));   // two hearts back (one per 10 minutes), a third half way
    EXPECT_EQ(Currency("HE"), 12);
    json inventory = Call(mPlayer, "GetInventory");
    EXPECT_EQ(inventory["data"]["VirtualCurrency"]["HE"], 12);
    EXPECT_EQ(inventory["data"]["VirtualCurrencyRechargeTimes"]["HE"]["SecondsToRecharge"], 300);
    EXPECT_EQ(Rows().at("currencies"), set.at("currencies"));

    // A grant stores the amount up to date, and the refill goes on from where it stood.
    SetCurrency("HE", Currency("HE") + 1);
    EXPECT_NE(Rows().at("currencies"), set.at("currencies"));
    mClock->Advance(std::chrono::minutes(5));
    EXPECT_EQ(Currency("HE"), 14);
}

TEST_P(ReadOnlyCallTest, TenThousandLeaderboardReadsOfMadeUpNamesGrowTheDatabaseByLessThanAMegabyte) {
    const uintmax_t before = DatabaseBytes();
    const size_t versions = RowCount("statistic_versions");
    const size_t replies = RowCount("reply_cache");
    const std::string filler(2000, 'n');
    int refused = 0;
    for (int i = 0; i < 10000; ++i) {
        // Mostly names of a few hundred bytes; every thousandth one of 200,000.
        std::string name = "Board" + std::to_string(i) + filler.substr(0, (i * 37) % 1900);
        if (i % 1000 == 0) name = std::string(200000, static_cast<char>('a' + i / 1000));
        json reply = Call(mPlayer, i % 2 ? "GetLeaderBoard" : "GetLeaderBoardAroundPlayer", {{"StatisticName", name}});
        refused += !reply.value("ok", true);
    }
    EXPECT_EQ(refused, 10000);
    EXPECT_EQ(RowCount("statistic_versions"), versions);
    EXPECT_EQ(RowCount("reply_cache"), replies);
    EXPECT_LT(DatabaseBytes(), before + (1u << 20)) << "grew from " << before << " to " << DatabaseBytes() << " bytes";
}
