// Several servers on one PostgreSQL database at once, as processes behind a balancer would be:
// one player's calls racing across them, and a season's end met by all at the same moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "PgTestDatabase.h"
#include "server/BackendServer.h"
#include "server/Clock.h"
#include "server/Database.h"
#include "server/GameBackend.h"
#include "server/PlayerGrants.h"
#include "server/PurchaseLedger.h"
#include "server/PurchaseReceipt.h"
#include "server/PlayerStore.h"
#include "server/StatisticStorage.h"

namespace {

using nlohmann::json;

// Monday 00:00 UTC, a weekly reset of "PVP".
constexpr int64_t kMonday = 1773619200;   // 2026-03-16
constexpr int64_t kWeek = 7 * 24 * 3600;

std::unique_ptr<server::BackendServer> GameServerOn(const std::string& url, std::shared_ptr<server::ManualClock> clock,
                                                    uint64_t seed) {
    server::BackendOptions options;
    options.databasePath = url;
    options.signInKey = std::string("shared key");
    options.clock = std::move(clock);
    options.seed = seed;
    std::string error;
    auto backend = server::CreateGameBackend(std::move(options), std::string(BRACKMOOR_SOURCE_DIR) + "/assets", error);
    EXPECT_TRUE(backend) << error;
    if (backend)
        backend->RegisterCloudFunction("TestSetStatistic", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetStatistic(args["name"].get<std::string>(), args["value"].get<int64_t>());
            return server::CloudResult::Nothing();
        });
    return backend;
}

TEST(PgServersTogetherTest, OnePlayersCallsRacingOnTwoServersEachCountOnceWithoutAnError) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    std::unique_ptr<server::BackendServer> servers[2];
    for (auto& backend : servers) {
        server::BackendOptions options;
        options.databasePath = db.Url();
        options.signInKey = std::string("shared key");
        backend = std::make_unique<server::BackendServer>(std::move(options));
        // A read and a write of the player's records inside the function: where two servers'
        // transactions clash.
        backend->RegisterCloudFunction("TestCount", [](server::CloudContext& ctx, const json&) {
            json count = server::UserDataJson(ctx.Player(), "Count");
            const int next = (count.is_number() ? count.get<int>() : 0) + 1;
            ctx.Player().SetUserDataJson("Count", next);
            return server::CloudResult::Reply(json{{"count", next}});
        });
    }
    json login = servers[0]->Handle({protocol::CallKind::Login, "Guest", "login", "",
                                     json{{"CustomId", "racer"}, {"CreateAccount", true}}});
    ASSERT_TRUE(login.value("ok", false)) << login.dump();
    const std::string ticket = login["data"]["SessionTicket"];

    constexpr int kThreads = 6, kCalls = 20;
    std::vector<json> replies(kThreads * kCalls);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                const int n = t * kCalls + i;
                replies[n] = servers[n % 2]->Handle(
                    {protocol::CallKind::Cloud, "TestCount", "count-" + std::to_string(n), ticket, json::object()});
            }
        });
    for (auto& t : threads) t.join();
    std::set<int> counts;
    for (const json& reply : replies) {
        EXPECT_TRUE(reply.value("ok", false) && reply["data"]["Error"].is_null()) << reply.dump();
        const json& result = reply["data"]["FunctionResult"];
        if (result.is_object()) counts.insert(result.value("count", 0));
    }
    EXPECT_EQ(counts.size(), replies.size()) << "every call saw the one before it";
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(*counts.begin(), 1);
    EXPECT_EQ(*counts.rbegin(), kThreads * kCalls) << "no write lost";
}

TEST(PgServersTogetherTest, AnAccountOrPurchaseTwoServersRecordAtTheSameMomentIsRecordedOnce) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    auto clock = std::make_shared<server::ManualClock>(kMonday);
    std::unique_ptr<server::BackendServer> servers[2] = {GameServerOn(db.Url(), clock, 1), GameServerOn(db.Url(), clock, 2)};
    ASSERT_TRUE(servers[0] && servers[1]);
    constexpr int kRounds = 8;
    std::barrier meet(2);
    json logins[2][kRounds], records[2][kRounds];
    std::vector<std::thread> twins;
    for (int p = 0; p < 2; ++p)
        twins.emplace_back([&, p] {
            for (int round = 0; round < kRounds; ++round) {
                // A first login sent again to the other process; a receipt the store hands over twice.
                const std::string device = "twin-" + std::to_string(round);
                meet.arrive_and_wait();
                logins[p][round] = servers[p]->Handle({protocol::CallKind::Login, "Guest", "login-" + std::to_string(p), "",
                                                       json{{"CustomId", device}, {"CreateAccount", true}}});
                meet.arrive_and_wait();
                const std::string ticket = logins[0][round]["data"].value("SessionTicket", "");
                const std::string transaction = "T-" + std::to_string(round);
                meet.arrive_and_wait();
                records[p][round] = servers[p]->Handle(
                    {protocol::CallKind::Cloud, "UpdatePurchaseProductData", "record-" + std::to_string(p), ticket,
                     json{{"id", "gem_pack_03"}, {"type", 1}, {"transactionId", transaction},
                          {"receipt", server::PurchaseReceipt(server::ProcessPurchaseKey()).Sign(transaction, "gem_pack_03")}}});
            }
        });
    for (auto& t : twins) t.join();
    auto storage = server::OpenDatabase(db.Url());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(logins[p][round].value("ok", false)) << logins[p][round].dump();
            EXPECT_TRUE(records[p][round].value("ok", false) && records[p][round]["data"]["Error"].is_null() &&
                        !records[p][round]["data"]["FunctionResult"].contains("cloudScriptErrorCode"))
                << records[p][round].dump();
        }
        EXPECT_EQ(logins[0][round]["data"]["PlayFabId"], logins[1][round]["data"]["PlayFabId"]) << "one account";
        EXPECT_NE(logins[0][round]["data"]["NewlyCreated"], logins[1][round]["data"]["NewlyCreated"]);
        server::Transaction look(*storage, server::Transaction::Kind::Read);
        EXPECT_TRUE(server::PurchaseLedger(*storage).Find("T-" + std::to_string(round)));
    }
}

TEST(PgServersTogetherTest, ServersPruningTheSameExpiredRepliesAtOnceBothFinishAndDropEachOnce) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    auto clock = std::make_shared<server::ManualClock>(kMonday);
    std::unique_ptr<server::BackendServer> servers[2];
    for (auto& backend : servers) {
        server::BackendOptions options;
        options.databasePath = db.Url();
        options.signInKey = std::string("shared key");
        options.clock = clock;
        backend = std::make_unique<server::BackendServer>(std::move(options));
        backend->RegisterCloudFunction("TestWrite", [](server::CloudContext& ctx, const json&) {
            ctx.Player().SetUserData("Written", "yes");
            return server::CloudResult::Reply(json{{"written", true}});
        });
    }
    constexpr int kReplies = 40;
    for (int player = 0; player < 4; ++player) {
        json login = servers[0]->Handle({protocol::CallKind::Login, "Guest", "login", "",
                                         json{{"CustomId", "pruned-" + std::to_string(player)}, {"CreateAccount", true}}});
        ASSERT_TRUE(login.value("ok", false)) << login.dump();
        for (int i = 0; i < kReplies / 4; ++i)
            ASSERT_TRUE(servers[0]
                            ->Handle({protocol::CallKind::Cloud, "TestWrite", "write-" + std::to_string(i),
                                      login["data"]["SessionTicket"], json::object()})
                            .value("ok", false));
    }
    clock->Advance(std::chrono::hours(24 * 3));   // past the replies' window

    std::barrier meet(2);
    int64_t dropped[2] = {-1, -1};
    std::string errors[2];
    std::vector<std::thread> pruners;
    for (int p = 0; p < 2; ++p)
        pruners.emplace_back([&, p] {
            meet.arrive_and_wait();
            try {
                dropped[p] = servers[p]->PruneReplies();
            } catch (const std::exception& e) {
                errors[p] = e.what();
            }
        });
    for (auto& t : pruners) t.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_EQ(dropped[0] + dropped[1], kReplies);
}

TEST(PgServersTogetherTest, ServersMeetingTheResetTogetherArchiveAndRewardEachSeasonOnce) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    auto clock = std::make_shared<server::ManualClock>(kMonday + 3 * 24 * 3600);
    std::vector<std::unique_ptr<server::BackendServer>> servers;
    for (uint64_t seed : {1, 2}) servers.push_back(GameServerOn(db.Url(), clock, seed));
    ASSERT_TRUE(servers[0] && servers[1]);

    int calls = 0;
    std::string ticket;
    // Sessions last a day, the seasons a week: a login after each clock move.
    auto login = [&] {
        json reply = servers[0]->Handle({protocol::CallKind::Login, "Guest", "login-" + std::to_string(calls++), "",
                                         json{{"CustomId", "season-player"}, {"CreateAccount", true}}});
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        ticket = reply["data"]["SessionTicket"];
    };
    login();
    auto call = [&](server::BackendServer& backend, protocol::CallKind kind, const std::string& name, json body) {
        return backend.Handle({kind, name, "call-" + std::to_string(calls++), ticket, std::move(body)});
    };
    ASSERT_TRUE(call(*servers[0], protocol::CallKind::Cloud, "InitializedUser", json::object()).value("ok", false));

    auto pendingReward = [&] {
        json reply = call(*servers[1], protocol::CallKind::Standard, "Combine",
                          {{"InfoRequestParameters", {{"GetUserData", true}, {"UserDataKeys", {"PVPRankReward"}}}}});
        json data = reply["data"]["InfoResultPayload"]["UserData"];
        return data.contains("PVPRankReward") ? json::parse(data["PVPRankReward"]["Value"].get<std::string>()) : json();
    };
    auto storage = server::OpenDatabase(db.Url());
    constexpr int kCallers = 6;   // three on each server, their first calls after the reset at once
    for (int season = 1; season <= 3; ++season) {
        SCOPED_TRACE("season " + std::to_string(season));
        // Above every versus bot: the first place's reward.
        json set = call(*servers[season % 2], protocol::CallKind::Cloud, "TestSetStatistic", {{"name", "PVP"}, {"value", 5000}});
        ASSERT_TRUE(set.value("ok", false)) << set.dump();
        clock->Set(kMonday + season * kWeek + 2 * 3600);
        login();   // a login reads no statistic: the calls below are the first to meet the reset

        std::barrier meet(kCallers);
        std::vector<json> replies(kCallers);
        std::vector<std::thread> callers;
        for (int c = 0; c < kCallers; ++c)
            callers.emplace_back([&, c] {
                // Reads (which hand a due season to the writer) and writes alike.
                const bool reads = c % 3 == 0;
                const std::string id = "first-" + std::to_string(season) + "-" + std::to_string(c);
                server::BackendRequest request{
                    reads ? protocol::CallKind::Standard : protocol::CallKind::Cloud,
                    reads ? "Combine" : "TestSetStatistic", id, ticket,
                    reads ? json{{"InfoRequestParameters", {{"GetUserVirtualCurrency", true}}}}
                          : json{{"name", "InfiniteWave"}, {"value", c}}};
                meet.arrive_and_wait();
                replies[c] = servers[c % 2]->Handle(request);
            });
        for (auto& t : callers) t.join();
        for (const json& reply : replies) EXPECT_TRUE(reply.value("ok", false)) << reply.dump();

        // Unclaimed rewards add up season by season: twice in one season would show as one more.
        EXPECT_EQ(pendingReward(), (json{{"GemCount", 500 * season}, {"BellCount", 100 * season}}));
        server::Transaction look(*storage, server::Transaction::Kind::Read);
        auto version = storage->StatisticRows().Version("PVP");
        ASSERT_TRUE(version);
        EXPECT_EQ(version->version, season) << "one new version per reset";
        auto leaders = storage->StatisticRows().ArchivedLeaders("PVP", season - 1, 1000);
        EXPECT_FALSE(leaders.empty());
        EXPECT_EQ(std::set<int64_t>(leaders.begin(), leaders.end()).size(), leaders.size())
            << "the ended season is archived once";
    }
}

}  // namespace
