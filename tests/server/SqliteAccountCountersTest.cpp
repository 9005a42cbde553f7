// What each call of an account bumps on SQLite, in one row of counters per account: a commit writes
// a page for each tree it changes and no more; and a file of an older layout keeps what its
// accounts' calls counted across the migrations that move it (the user-data version that kept
// parsed records are checked against, the reply usage that the reply cache's bounds are checked
// against, the oldest reply that the prune goes by).
#include "BackendFixture.h"
#include "server/Database.h"
#include "server/PlayerRecords.h"
#include "server/ReplyCache.h"

namespace {

class SqliteAccountCountersTest : public OnSqlite<BackendFixture> {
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

TEST_F(SqliteAccountCountersTest, ACommitThatWritesUserDataAndKeepsAReplyWritesAPageForEachTreeItChanges) {
    Guest("device-1");
    mServer.reset();   // the storage alone, so that no other commit is counted
    const int64_t id = Accounts().at(0);
    auto db = server::OpenDatabase(DatabasePath());
    const std::string reply(200, 'r');
    auto call = [&](int i) {
        server::Transaction tx(*db);
        server::OpenPlayerRecords(*db, id)->PutUserData("Note", "note " + std::to_string(i), 1000 + i);
        server::ReplyCache(*db).Store(id, "call-" + std::to_string(i), {"cloud", "Note", reply}, 1000 + i);
        tx.Commit();
    };
    for (int i = 0; i < 5; ++i) call(i);
    const sqlite_test::LogWrites before = sqlite_test::CommittedLogWrites();
    constexpr int kCalls = 60;
    for (int i = 5; i < 5 + kCalls; ++i) call(i);
    const sqlite_test::LogWrites after = sqlite_test::CommittedLogWrites();
    ASSERT_EQ(after.commits - before.commits, static_cast<uint64_t>(kCalls));
    // The user-data row, the reply and its key, the account's counters: four trees, and now and
    // then a page more as the replies fill a page and the file grows.
    const double perCommit = static_cast<double>(after.pages - before.pages) / kCalls;
    EXPECT_GE(perCommit, 4.0);
    EXPECT_LE(perCommit, 4.5) << "no page for a second counter row, nor for an index of the replies' ages";
}

TEST_F(SqliteAccountCountersTest, AKeySetAndRemovedCallAfterCallChangesItsRowAloneNotTheKeyIndex) {
    Guest("device-1");
    mServer.reset();
    const int64_t id = Accounts().at(0);
    auto db = server::OpenDatabase(DatabasePath());
    auto call = [&](int i) {
        server::Transaction tx(*db);
        auto records = server::OpenPlayerRecords(*db, id);
        if (i % 2 == 0) records->PutUserData("CurrentBattle", "{\"stageId\":" + std::to_string(i) + "}", 1000 + i);
        else records->RemoveUserData("CurrentBattle");
        tx.Commit();
    };
    for (int i = 0; i < 4; ++i) call(i);
    const sqlite_test::LogWrites before = sqlite_test::CommittedLogWrites();
    constexpr int kCalls = 40;
    for (int i = 4; i < 4 + kCalls; ++i) call(i);
    const sqlite_test::LogWrites after = sqlite_test::CommittedLogWrites();
    ASSERT_EQ(after.commits - before.commits, static_cast<uint64_t>(kCalls));
    // The user-data row and the account's counters (its version).
    EXPECT_EQ(after.pages - before.pages, 2u * kCalls) << "no page of the key index";
}

TEST_F(SqliteAccountCountersTest, AFileWithATableForEachCounterKeepsEveryAccountsVersionAndReplyUsage) {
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

TEST_F(SqliteAccountCountersTest, AFileThatPrunedByAnIndexOfAgesPrunesAccountByAccountOnceMigrated) {
    Player early = Guest("device-early");
    Player late = Guest("device-late");
    const json earlyAnswer = Cloud(early, "Note", {{"text", "early"}}, "early-1");
    Cloud(early, "Note", {{"text", "early again"}}, "early-2");
    mClock->Advance(std::chrono::hours(2));
    const json lateAnswer = Cloud(late, "Note", {{"text", "late"}}, "late-1");

    mServer.reset();
    sqlite_test::IndexReplyAges(DatabasePath());
    Start();
    EXPECT_FALSE(sqlite_test::HasIndex(DatabasePath(), "reply_cache_by_age"));
    EXPECT_TRUE(sqlite_test::HasIndex(DatabasePath(), "account_counters_by_oldest_reply"));

    // The early player's replies leave the window first, the late one's two hours after.
    mClock->Advance(std::chrono::hours(23));
    EXPECT_EQ(mServer->PruneReplies(), 2);
    late = Guest("device-late");   // a session of the day
    EXPECT_EQ(Cloud(late, "Note", {{"text", "late"}}, "late-1"), lateAnswer) << "still kept";
    const std::vector<int64_t> accounts = Accounts();
    int64_t kept = 0;
    for (int64_t id : accounts) kept += CountedFor(id).usage.replies;
    EXPECT_EQ(kept, 1);
    mClock->Advance(std::chrono::hours(2));
    EXPECT_EQ(mServer->PruneReplies(), 1);
    early = Guest("device-early");
    EXPECT_NE(Cloud(early, "Note", {{"text", "early, sent again late"}}, "early-1"), earlyAnswer) << "run afresh";
}

}  // namespace
