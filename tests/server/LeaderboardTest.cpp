/*
 * Drives the leaderboard calls through the backend from end to end. Test players log in as guests,
 * take a nickname and get their statistic from a cloud function registered during set-up; the
 * boards are then read back as JSON replies and compared by nickname and position. These tests run
 * once on each storage engine. The last test needs no server: it checks the reset times as plain
 * arithmetic on Unix seconds.
 */
#include "BackendFixture.h"
#include "server/Statistics.h"

class LeaderboardTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base set-up returns only from that function, so without this check the
        // code below would still run and use mServer in a skipped test.
        if (IsSkipped()) return;
        // Lets a test write a statistic as the logged-in player. at() throws when an argument is
        // missing, so a mistyped key cannot pass as an empty name or a zero.
        mServer->RegisterCloudFunction("SetStat", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetStatistic(args.at("name").get<std::string>(), args.at("value").get<int64_t>());
            return server::CloudResult::Nothing();
        });
    }
    // The login comes first because both later calls are made as that player. The nickname is set
    // because Names() reads boards by it. Replies are not checked here, so a failed step shows up
    // as a wrong board in the test.
    Player Named(const std::string& name, const std::string& statistic, int64_t value) {
        Player p = Guest("device-" + name);
        Call(p, "CreateNickname", {{"DisplayName", name}});
        Cloud(p, "SetStat", {{"name", statistic}, {"value", value}});
        return p;
    }
    // Keeps the order of the reply, so comparing the result checks the ranking as well as who is
    // listed.
    static std::vector<std::string> Names(const json& reply) {
        std::vector<std::string> names;
        for (const auto& e : reply["data"]["Leaderboard"]) names.push_back(e["DisplayName"]);
        return names;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(LeaderboardTest);

TEST_P(LeaderboardTest, TheTopListsHighestFirstWithPositionsFromZero) {
    Named("Ann", "MaxStage", 10);
    Named("Bob", "MaxStage", 30);
    Named("Cid", "MaxStage", 10);   // a tie goes to the older account
    Player dee = Named("Dee", "MaxStage", 20);
    Named("Eve", "PVP", 99);         // another statistic

    // Ranked by value this is Bob 30, Dee 20, then Ann and Cid with 10 each, Ann first because her
    // account was made first. Eve is absent since her value belongs to PVP.
    json top = Call(dee, "GetLeaderBoard", {{"StatisticName", "MaxStage"}, {"MaxResultsCount", 100}});
    ASSERT_TRUE(top["ok"]) << top.dump();
    EXPECT_EQ(Names(top), (std::vector<std::string>{"Bob", "Dee", "Ann", "Cid"}));
    EXPECT_EQ(top["data"]["Leaderboard"][0]["Position"], 0);
    EXPECT_EQ(top["data"]["Leaderboard"][0]["StatValue"], 30);
    EXPECT_EQ(top["data"]["Leaderboard"][1]["PlayFabId"], dee.id);
    EXPECT_EQ(top["data"]["Version"], 0);
    EXPECT_TRUE(top["data"]["NextReset"].is_null());

    // StartPosition 1 skips Bob. Position still counts from the top of the whole board, so the
    // first entry of this page says 1 and not 0.
    json page = Call(dee, "GetLeaderBoard", {{"StatisticName", "MaxStage"}, {"StartPosition", 1}, {"MaxResultsCount", 2}});
    EXPECT_EQ(Names(page), (std::vector<std::string>{"Dee", "Ann"}));
    EXPECT_EQ(page["data"]["Leaderboard"][0]["Position"], 1);
}

TEST_P(LeaderboardTest, AroundThePlayerCentresOnItsPlace) {
    Player me;
    // P0 gets 100, P1 90 and so on down to P8 with 20, so each player's number is also its
    // position; P5 holds 50.
    for (int i = 0; i < 9; ++i) {
        Player p = Named("P" + std::to_string(i), "PVP", 100 - i * 10);
        if (i == 5) me = p;
    }
    // Three places around position 5 are 4, 5 and 6, which puts the caller in the middle entry.
    json around = Call(me, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 3}});
    ASSERT_TRUE(around["ok"]) << around.dump();
    EXPECT_EQ(Names(around), (std::vector<std::string>{"P4", "P5", "P6"}));
    EXPECT_EQ(around["data"]["Leaderboard"][1]["Position"], 5);

    // A window larger than the board gives the nine entries there are, without padding.
    json top = Call(me, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}});
    EXPECT_EQ(top["data"]["Leaderboard"].size(), 9u);
}

TEST_P(LeaderboardTest, ASeasonalStatisticStartsANewVersionAndKeepsThePastOne) {
    // the manual clock starts on a Tuesday, 2023-11-14 22:13:20 UTC
    Player ann = Named("Ann", "PVP", 50);
    Named("Bob", "PVP", 70);
    json now = Call(ann, "GetLeaderBoard", {{"StatisticName", "PVP"}});
    EXPECT_EQ(now["data"]["NextReset"], "2023-11-20T00:00:00.000Z");

    // Six days on it is Monday 20 November, 22:13:20, past exactly one weekly reset, so the
    // version goes from 0 to 1.
    mClock->Advance(std::chrono::hours(24 * 6));
    ann = Guest("device-Ann");   // the old ticket has expired meanwhile
    json fresh = Call(ann, "GetLeaderBoard", {{"StatisticName", "PVP"}});
    EXPECT_EQ(fresh["data"]["Version"], 1);
    EXPECT_EQ(fresh["data"]["Leaderboard"], json::array());
    EXPECT_EQ(fresh["data"]["NextReset"], "2023-11-27T00:00:00.000Z");

    // Naming the version reads the finished season; without it the same call answers the running
    // one.
    json past = Call(ann, "GetLeaderBoard", {{"StatisticName", "PVP"}, {"Version", 0}});
    EXPECT_EQ(Names(past), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(past["data"]["Version"], 0);
    // With room for one entry, only the caller's own is left.
    json pastAround = Call(ann, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"Version", 0}, {"MaxResultsCount", 1}});
    EXPECT_EQ(Names(pastAround), (std::vector<std::string>{"Ann"}));

    // A statistic without a value in the new season is left out of the list, not reported as zero.
    json stats = Call(ann, "Combine", {{"InfoRequestParameters", {{"GetPlayerStatistics", true}}}});
    EXPECT_EQ(stats["data"]["InfoResultPayload"]["PlayerStatistics"], json::array());
}

TEST_P(LeaderboardTest, AMadeUpStatisticIsRefusedAndRecordedNowhere) {
    Player ann = Named("Ann", "MaxStage", 10);
    // Counted after Ann's own statistic is written, so whatever that stored is not mistaken for a
    // trace of the refused names.
    const size_t versions = RowCount("statistic_versions");
    struct Case {
        std::string name;
        const char* error;
    };
    // The names are an unknown one, a known one in the wrong case, one of exactly the longest
    // allowed length, which still gets as far as the lookup, and one far too long, refused as a
    // parameter.
    const Case cases[] = {
        {"MadeUp", "StatisticNotFound"},
        {"maxstage", "StatisticNotFound"},
        {std::string(server::kMaxStatisticNameLength, 'x'), "StatisticNotFound"},
        {std::string(200000, 'y'), "InvalidParams"},
    };
    for (const Case& c : cases)
        for (const char* call : {"GetLeaderBoard", "GetLeaderBoardAroundPlayer"}) {
            // Cut to ten characters, or the 200000-character name would fill the failure output.
            SCOPED_TRACE(std::string(call) + " " + c.name.substr(0, 10));
            EXPECT_EQ(ErrorName(Call(ann, call, {{"StatisticName", c.name}})), c.error);
        }
    EXPECT_EQ(RowCount("statistic_versions"), versions);

    // A statistic the title keeps but nobody holds yet is an empty board, still recorded nowhere.
    json empty = Call(ann, "GetLeaderBoard", {{"StatisticName", "MaxReverse_Hard"}});
    ASSERT_TRUE(empty["ok"]) << empty.dump();
    EXPECT_EQ(empty["data"]["Leaderboard"], json::array());
    EXPECT_EQ(RowCount("statistic_versions"), versions);
    // One the title configuration resets is a board too.
    server::TitleConfig config = server::TitleConfig::Defaults();
    config.statisticResets["WeeklyChallenge"] = server::StatisticReset::Week;
    Start(config);
    EXPECT_TRUE(Call(ann, "GetLeaderBoard", {{"StatisticName", "WeeklyChallenge"}})["ok"]);
}

TEST(StatisticResetTest, NextResetMoments) {
    using server::StatisticReset;
    const int64_t tuesday = 1'700'000'000;   // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Never, tuesday), std::nullopt);
    // 2800 seconds take 22:13:20 to 23:00:00, and the 6400 of the next line reach midnight.
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Hour, tuesday), 1'700'002'800);
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Day, tuesday), 1'700'006'400);
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Week, tuesday), 1'700'438'400);   // Monday 2023-11-20
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Month, tuesday), 1'701'388'800);  // 2023-12-01
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Month, 1'703'000'000), 1'704'067'200);  // December -> January
    // The result is strictly later than the moment given: a full week of 604800 seconds is added,
    // not zero.
    EXPECT_EQ(server::NextResetAfter(StatisticReset::Week, 1'700'438'400), 1'701'043'200);   // on a Monday: the next one
}
