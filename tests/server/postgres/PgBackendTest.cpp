// The backend served from PostgreSQL: two servers on one database (as two processes would be)
// share sessions, records and the reply cache.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "PgTestDatabase.h"
#include "server/BackendServer.h"
#include "server/GameBackend.h"
#include "server/PlayerGrants.h"
#include "server/PlayerStore.h"

namespace {

using nlohmann::json;

std::unique_ptr<server::BackendServer> ServerOn(const std::string& url) {
    server::BackendOptions options;
    options.databasePath = url;
    // Both servers are given the same key as well as the same database, as processes that serve
    // the same players would be.
    options.signInKey = std::string("shared key");
    auto backend = std::make_unique<server::BackendServer>(std::move(options));
    // Counts its runs in the player's user data.
    backend->RegisterCloudFunction("TestCount", [](server::CloudContext& ctx, const json&) {
        json count = server::UserDataJson(ctx.Player(), "Count");
        // A player without a count yet starts from 0, so the first run replies 1. A number that
        // goes up by one shows that the function really ran, and a repeated number shows that a
        // kept reply was used.
        const int next = (count.is_number() ? count.get<int>() : 0) + 1;
        ctx.Player().SetUserDataJson("Count", next);
        return server::CloudResult::Reply(json{{"count", next}});
    });
    return backend;
}

TEST(PgBackendTest, TwoServersOnOneDatabaseShareSessionsRecordsAndReplies) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    auto first = ServerOn(db.Url());
    auto second = ServerOn(db.Url());   // start-up work found done

    // The fourth field is the session ticket, empty here because the login is what issues it. The
    // account is created by the same call, as the database is new.
    json login = first->Handle({protocol::CallKind::Login, "Guest", "login-1", "",
                                json{{"CustomId", "device-1"}, {"CreateAccount", true}}});
    ASSERT_TRUE(login.value("ok", false)) << login.dump();
    const std::string ticket = login["data"]["SessionTicket"];

    auto count = [&](server::BackendServer& backend, const std::string& callId) {
        json reply = backend.Handle({protocol::CallKind::Cloud, "TestCount", callId, ticket, json::object()});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply["data"]["FunctionResult"].value("count", 0);
    };
    EXPECT_EQ(count(*second, "call-1"), 1) << "the session the first issued is valid on the second";
    // Running the function again would give 2. The 1 is the reply the second server stored under
    // this call id.
    EXPECT_EQ(count(*first, "call-1"), 1) << "a re-sent call id is answered from the shared cache";
    EXPECT_EQ(count(*first, "call-2"), 2) << "the first sees the second's write";
    // The first server has written since the second last ran the function, so a count remembered
    // from call-1 would give 2 here instead of 3.
    EXPECT_EQ(count(*second, "call-3"), 3);

    std::string why;
    EXPECT_TRUE(first->StorageReachable(std::chrono::milliseconds(1000), &why)) << why;
}

TEST(PgBackendTest, GameServersStartingTogetherOnAFreshDatabaseAllServe) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    constexpr int kProcesses = 3;
    // Sized up front so that each thread fills only its own slot and no lock is needed. The
    // threads then race to prepare the same empty database, and none may fail because another got
    // there first.
    std::vector<std::unique_ptr<server::BackendServer>> servers(kProcesses);
    std::vector<std::string> errors(kProcesses);
    std::vector<std::thread> starts;
    for (int p = 0; p < kProcesses; ++p)
        starts.emplace_back([&, p] {
            // An exception that leaves a thread's function ends the whole process, so it is turned
            // into text here and checked after the join. CreateGameBackend can also fail by
            // returning null with its reason in `error`.
            try {
                server::BackendOptions options;
                options.databasePath = db.Url();
                options.signInKey = std::string("shared key");
                std::string error;
                servers[p] = server::CreateGameBackend(std::move(options), std::string(BRACKMOOR_SOURCE_DIR) + "/assets", error);
                if (!servers[p]) errors[p] = error;
            } catch (const std::exception& e) {
                errors[p] = e.what();
            }
        });
    for (auto& t : starts) t.join();
    for (int p = 0; p < kProcesses; ++p) {
        EXPECT_EQ(errors[p], "") << "process " << p;
        // The failure is already reported above; skipping the login avoids using a null server and
        // lets the remaining ones be checked.
        if (!servers[p]) continue;
        json login = servers[p]->Handle({protocol::CallKind::Login, "Guest", "login", "",
                                         json{{"CustomId", "device-" + std::to_string(p)}, {"CreateAccount", true}}});
        EXPECT_TRUE(login.value("ok", false)) << login.dump();
    }
}

}  // namespace
