// A server whose PostgreSQL connections were dropped while idle (the database restarted, a
// fail-over, an idle timeout) serves its next calls as usual.
#include <gtest/gtest.h>

#include <unistd.h>

#include "PgTestDatabase.h"
#include "server/BackendServer.h"
#include "server/PlayerGrants.h"
#include "server/PlayerStore.h"

namespace {

using nlohmann::json;

TEST(PgDroppedConnectionTest, CallsAfterTheDatabaseDroppedEveryIdleConnectionAreAnsweredWithoutAnError) {
    pgtest::PgTestDatabase db;
    if (!db.Available()) GTEST_SKIP() << db.WhyNot();
    // Named, so that only this server's connections are dropped, not other tests' on the cluster.
    const std::string name = "dropped_" + std::to_string(getpid());
    server::BackendOptions options;
    options.databasePath = db.Url() + "&application_name=" + name;
    options.signInKey = std::string("shared key");
    server::BackendServer backend(std::move(options));
    backend.RegisterCloudFunction("TestCount", [](server::CloudContext& ctx, const json&) {
        json count = server::UserDataJson(ctx.Player(), "Count");
        const int next = (count.is_number() ? count.get<int>() : 0) + 1;
        ctx.Player().SetUserDataJson("Count", next);
        return server::CloudResult::Reply(json{{"count", next}});
    });
    json login = backend.Handle({protocol::CallKind::Login, "Guest", "login", "",
                                 json{{"CustomId", "device-1"}, {"CreateAccount", true}}});
    ASSERT_TRUE(login.value("ok", false)) << login.dump();
    const std::string ticket = login["data"]["SessionTicket"];
    int calls = 0;
    auto read = [&] {
        return backend.Handle({protocol::CallKind::Standard, "Combine", "read-" + std::to_string(calls++), ticket,
                               json{{"InfoRequestParameters", {{"GetUserData", true}}}}});
    };
    auto write = [&] {
        return backend.Handle({protocol::CallKind::Cloud, "TestCount", "write-" + std::to_string(calls++), ticket,
                               json::object()});
    };
    ASSERT_TRUE(read().value("ok", false));
    ASSERT_EQ(write()["data"]["FunctionResult"].value("count", 0), 1);

    server::PgConnection admin(db.AdminUrl());
    const int64_t dropped =
        admin.Run("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = $1", name)
            .Int(0, 0);
    ASSERT_GE(dropped, 2) << "the writer and a reader";

    json afterRead = read();
    EXPECT_TRUE(afterRead.value("ok", false)) << afterRead.dump();
    json afterWrite = write();
    EXPECT_TRUE(afterWrite.value("ok", false)) << afterWrite.dump();
    EXPECT_EQ(afterWrite["data"]["FunctionResult"].value("count", 0), 2) << afterWrite.dump();
}

}  // namespace
