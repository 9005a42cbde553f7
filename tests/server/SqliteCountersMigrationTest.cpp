// A SQLite file of an older layout keeps what its accounts' calls counted across the migrations
// that move it: the user-data version that kept parsed records are checked against, and the reply
// usage that the reply cache's bounds are checked against.
#include "BackendFixture.h"
#include "server/Database.h"
#include "server/PlayerRecords.h"
#include "server/ReplyCache.h"

namespace {

class SqliteCountersMigrationTest : public OnSqlite<BackendFixture> {
protected:
    void Start(server::TitleConfig config = server::TitleConfig::Defaults()) {
        BackendFixture::Start(std::move(config));
        mServer->RegisterCloudFunction("Note", [](server::CloudContext& ctx, const json& args) {
            ctx.Player().SetUserData("Note", args.value("text", ""));
            return server::CloudResult::Reply({{"noted", args.value("text", "")}});
        });
    }
    void SetUp() override {
        BackendFixture::SetUp();
        Start();
    }

    struct Counted {
        int64_t version = 0;
        server::ReplyUsage usage;
        bool operator==(const Counted& o) const {
            return version == o.version && usage.replies == o.usage.replies && usage.bytes == o.usage.bytes;
        }
    };
    // Read through the storage's interface, as the backend reads them.
    Counted CountedFor(int64_t accountId) {
        auto db = server::OpenDatabase(DatabasePath());
        server::Transaction tx(*db, server::Transaction::Kind::Read);
        return {server::OpenPlayerRecords(*db, accountId)->UserDataVersion(), server::ReplyCache(*db).UsageOf(accountId)};
    }
    std::vector<int64_t> Accounts() {
        auto db = server::OpenDatabase(DatabasePath());
        server::Transaction tx(*db, server::Transaction::Kind::Read);
        return server::SignedInAccounts(*db);
    }
};

TEST_F(SqliteCountersMigrationTest, AFileWithATableForEachCounterKeepsEveryAccountsVersionAndReplyUsage) {
    Player first = Guest("device-1");
    Player second = Guest("device-2");
    std::vector<json> answers;
    for (int i = 0; i < 3; ++i) answers.push_back(Cloud(first, "Note", {{"text", "n" + std::to_string(i)}}, "first-" + std::to_string(i)));
    Cloud(second, "Note", {{"text", "only"}});
    const std::vector<int64_t> accounts = Accounts();
    ASSERT_EQ(accounts.size(), 2u);
    std::map<int64_t, Counted> before;
    for (int64_t id : accounts) before[id] = CountedFor(id);

    mServer.reset();
    sqlite_test::SplitAccountCounters(DatabasePath());
    ASSERT_TRUE(Rows().count("user_data_versions")) << "the older layout";
    server::TitleConfig config = server::TitleConfig::Defaults();
    config.replyCacheAccountReplies = 4;
    Start(config);

    for (int64_t id : accounts) {
        EXPECT_EQ(CountedFor(id), before[id]) << "account " << id;
        EXPECT_GT(before[id].version, 0);
        EXPECT_GT(before[id].usage.bytes, 0);
    }
    const auto rows = Rows();
    EXPECT_FALSE(rows.count("user_data_versions") || rows.count("reply_usage")) << "the older tables are gone";
    // The kept answers still answer their re-sends, and the bound counts them: one more call of the
    // first player fits, the next does not.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Cloud(first, "Note", {{"text", "again"}}, "first-" + std::to_string(i)), answers[static_cast<size_t>(i)]);
    EXPECT_TRUE(Cloud(first, "Note", {{"text", "fourth"}})["ok"]);
    json refused = Cloud(first, "Note", {{"text", "fifth"}});
    ASSERT_FALSE(refused["ok"]) << refused.dump();
    EXPECT_EQ(ErrorName(refused), "TooManyRecentCalls");
    EXPECT_TRUE(Cloud(second, "Note", {{"text", "more"}})["ok"]);
}

}  // namespace
