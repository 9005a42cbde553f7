// One server on PostgreSQL runs the writes of different players side by side, each on a
// connection of its own: one player's slow call holds nobody else up, and one player's calls
// racing on the server's threads still count once each.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "PgTestDatabase.h"
#include "server/BackendServer.h"
#include "server/PlayerGrants.h"
#include "server/SharedRandom.h"

namespace {

using nlohmann::json;

std::string Login(server::BackendServer& backend, const std::string& device) {
    json login = backend.Handle({protocol::CallKind::Login, "Guest", "login-" + device, "",
                                 json{{"CustomId", device}, {"CreateAccount", true}}});
    EXPECT_TRUE(login.value("ok", false)) << login.dump();
    return login["data"].value("SessionTicket", "");
}

server::BackendOptions OptionsOn(const pgtest::PgTestDatabase& db) {
    server::BackendOptions options;
    options.databasePath = db.Url();
    options.signInKey = std::string("shared key");
    return options;
}

bool Answered(const json& reply) { return reply.value("ok", false) && reply["data"]["Error"].is_null(); }

// A read and a write of the player's records: where calls of one player clash.
server::CloudResult Count(server::CloudContext& ctx, const json&) {
    json count = server::UserDataJson(ctx.Player(), "Count");
    const int next = (count.is_number() ? count.get<int>() : 0) + 1;
    ctx.Player().SetUserDataJson("Count", next);
    return server::CloudResult::Reply(json{{"count", next}});
}

TEST(PgCallsBesideTest, AWriteHeldUpByItsFunctionLetsAnotherPlayersWriteFinishMeanwhile) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    server::BackendServer backend(OptionsOn(db));
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false, released = false;
    backend.RegisterCloudFunction("TestHold", [&](server::CloudContext& ctx, const json&) {
        ctx.Player().SetUserDataJson("Held", true);
        std::unique_lock lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        return server::CloudResult::Nothing();
    });
    backend.RegisterCloudFunction("TestCount", Count);
    const std::string slow = Login(backend, "slow"), quick = Login(backend, "quick");
    // The first write makes the season's rows, which every write then only reads.
    ASSERT_TRUE(Answered(backend.Handle({protocol::CallKind::Cloud, "TestCount", "first", quick, json::object()})));

    json held;
    std::thread holder([&] { held = backend.Handle({protocol::CallKind::Cloud, "TestHold", "hold", slow, json::object()}); });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return inside; }));
    }
    // Were writes taking turns, this would wait for the held call: it answers while that one runs.
    auto quickCall = std::async(std::launch::async, [&] {
        return backend.Handle({protocol::CallKind::Cloud, "TestCount", "count", quick, json::object()});
    });
    const bool answeredWhileHeld = quickCall.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    holder.join();
    json counted = quickCall.get();
    EXPECT_TRUE(answeredWhileHeld);
    EXPECT_TRUE(Answered(counted)) << counted.dump();
    ASSERT_TRUE(counted["data"]["FunctionResult"].is_object()) << counted.dump();
    EXPECT_EQ(counted["data"]["FunctionResult"].value("count", 0), 2);
    EXPECT_TRUE(Answered(held)) << held.dump();
}

TEST(PgCallsBesideTest, OnePlayersCallsRacingOnOneServersThreadsEachCountOnce) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    server::BackendServer backend(OptionsOn(db));
    backend.RegisterCloudFunction("TestCount", Count);
    const std::string ticket = Login(backend, "racer");

    constexpr int kThreads = 6, kCalls = 15;
    std::vector<json> replies(kThreads * kCalls);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                const int n = t * kCalls + i;
                replies[n] = backend.Handle(
                    {protocol::CallKind::Cloud, "TestCount", "count-" + std::to_string(n), ticket, json::object()});
            }
        });
    for (auto& t : threads) t.join();
    std::set<int> counts;
    for (const json& reply : replies) {
        EXPECT_TRUE(Answered(reply)) << reply.dump();
        if (reply["data"]["FunctionResult"].is_object()) counts.insert(reply["data"]["FunctionResult"].value("count", 0));
    }
    EXPECT_EQ(counts.size(), replies.size()) << "every call saw the one before it";
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(*counts.rbegin(), kThreads * kCalls) << "no write lost";
}

TEST(SharedRandomTest, DrawsMadeOneAfterAnotherAreTheEnginesAndDrawsFromManyThreadsAreEachDrawnOnce) {
    server::SharedRandom shared(7);
    std::mt19937_64 plain(7);
    std::uniform_int_distribution<int> die(1, 6);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(die(shared), die(plain)) << "draw " << i;

    constexpr int kThreads = 4, kDraws = 5000;
    std::vector<std::vector<uint64_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kDraws; ++i) drawn[t].push_back(shared());
        });
    for (auto& t : threads) t.join();
    std::multiset<uint64_t> all, expected;
    for (const auto& list : drawn) all.insert(list.begin(), list.end());
    for (int i = 0; i < kThreads * kDraws; ++i) expected.insert(plain());
    EXPECT_EQ(all, expected);
}

}  // namespace
