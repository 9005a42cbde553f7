// The reply cache keeps only what a re-send needs: the answers of state-changing calls, for the
// re-send window, within bounds per account and in total. Over a bound a new state-changing call
// is refused (never a kept answer dropped), and expired answers go on the backend's own schedule,
// whoever calls.
#include <chrono>
#include <thread>

#include "BackendFixture.h"
#include "server/CallEffects.h"
#include "server/Database.h"
#include "server/PlayerRecords.h"
#include "server/Protocol.h"
#include "server/ReplyCache.h"

namespace {

constexpr int64_t kHour = 3600;

// Runs the server with the default title settings or bounds of the test's own, and with two cloud
// functions: one that changes state and counts its runs, one that refuses. The count tells a call
// that ran from one answered out of the cache.
class ReplyCacheTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base SetUp returns to this function without ending it, so it has to stop
        // here itself.
        if (IsSkipped()) return;
        Restart(server::TitleConfig::Defaults());
    }
    // Replaces the server over the same database, so kept replies outlive the restart. The cloud
    // functions belong to the server object and are registered again each time; mGrants belongs to
    // the fixture and carries on counting.
    void Restart(server::TitleConfig config, std::optional<std::chrono::milliseconds> timer = std::nullopt) {
        // The old server is gone before the new one opens the database, so two never work on it at
        // once.
        mServer.reset();
        server::BackendOptions options;
        options.databasePath = DatabaseTarget();
        options.config = std::move(config);
        options.clock = mClock;
        options.seed = 7;
        // With no timer set, expired replies go when a call comes in or when a test calls
        // PruneReplies.
        options.replyPruneTimer = timer;
        mServer = std::make_unique<server::BackendServer>(std::move(options));
        mServer->RegisterCloudFunction("GrantGold", [this](server::CloudContext& ctx, const json& args) {
            // Counted inside the function, so a re-send answered from the cache leaves the number
            // as it was.
            ++mGrants;
            return server::CloudResult::Reply({{"Gold", ctx.Player().AddCurrency("GO", args.value("amount", 1))}});
        });
        mServer->RegisterCloudFunction("Refuse", [](server::CloudContext&, const json&) {
            return server::CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
        });
    }
    int64_t Gold(const Player& player) { return Call(player, "GetInventory")["data"]["VirtualCurrency"]["GO"]; }
    // Both levels have to succeed: the call itself must be ok, and the cloud function's result
    // must carry no error.
    static bool Granted(const json& reply) { return reply.value("ok", false) && reply["data"]["Error"].is_null(); }

    int mGrants = 0;
};
BACKEND_TEST_ON_BOTH_ENGINES(ReplyCacheTest);

}  // namespace

TEST_P(ReplyCacheTest, TenThousandReadOnlyCallsLeaveNoReplyCacheRow) {
    Player player = Guest("device-1");
    // One body for each read-only call, matched by position to the list ReadOnlyCalls returns. A
    // change in the order or number of that list needs the same change here.
    const json bodies[] = {
        {{"InfoRequestParameters",
          {{"GetUserVirtualCurrency", true}, {"GetUserData", true}, {"GetPlayerStatistics", true}}}},
        {{"StatisticName", "PVP"}}, {{"StatisticName", "PVP"}}, json::object(), json::object(), json::object(),
    };
    const auto reads = server::ReadOnlyCalls();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(reads.size(), std::size(bodies));
    for (int i = 0; i < 10000; ++i) {
        // Cycles through the reads, each time under a new call id, so that 10000 separate calls
        // could have left 10000 rows.
        const auto& read = reads[static_cast<size_t>(i) % reads.size()];
        json reply = Send(read.kind, std::string(read.name), bodies[static_cast<size_t>(i) % reads.size()],
                          "read-" + std::to_string(i), player.ticket);
        ASSERT_TRUE(reply["ok"]) << read.name << ": " << reply.dump();
    }
    EXPECT_EQ(RowCount("reply_cache"), 0u);
    // Sent again under its call id, a read runs afresh.
    Cloud(player, "GrantGold", {{"amount", 5}});
    // The id "read-4" was already used in the loop. An answer kept from then would miss the 5 gold
    // granted since.
    json again = Send(protocol::CallKind::Standard, "GetInventory", json::object(), "read-4", player.ticket);
    EXPECT_EQ(again["data"]["VirtualCurrency"]["GO"], 5);
    EXPECT_EQ(RowCount("reply_cache"), 1u) << "the grant's answer, kept";
}

TEST_P(ReplyCacheTest, ARefusalIsNotKeptAndAStateChangeIsKeptForItsWindow) {
    Player player = Guest("device-1");
    json refused = Cloud(player, "Refuse", json::object(), "refused-1");
    // A game refusal still comes back as an ok call, so being ok is not enough for an answer to be
    // kept.
    ASSERT_TRUE(refused["ok"]);
    EXPECT_EQ(ErrorName(Call(player, "GetLeaderBoard", {{"StatisticName", "Nope"}}, "refused-2")), "StatisticNotFound");
    EXPECT_EQ(RowCount("reply_cache"), 0u);

    json granted = Cloud(player, "GrantGold", {{"amount", 7}}, "grant-1");
    // The window is 24 hours, or 86400 seconds. This stops at 86399, and the two seconds added
    // below pass the edge at 86401.
    mClock->Advance(std::chrono::seconds(24 * kHour - 1));
    EXPECT_EQ(mServer->PruneReplies(), 0) << "still inside the window";
    EXPECT_EQ(Cloud(player, "GrantGold", {{"amount", 7}}, "grant-1"), granted);
    // The re-send got the same answer without the function running a second time.
    EXPECT_EQ(mGrants, 1);
    mClock->Advance(std::chrono::seconds(2));
    EXPECT_EQ(mServer->PruneReplies(), 1);
    EXPECT_EQ(RowCount("reply_cache"), 0u);
}

TEST_P(ReplyCacheTest, ExpiredRepliesGoOnTheBackendsScheduleNotAtTheirAccountsLogin) {
    Player gone = Guest("device-gone");
    Cloud(gone, "GrantGold");
    Player other = Guest("device-other");
    // One hour past the 24-hour window. The account whose reply expires makes no further call.
    mClock->Advance(std::chrono::seconds(25 * kHour));
    // Any call after the window, of any account, finds the expired replies gone.
    Call(other, "GetTitleData");
    EXPECT_EQ(RowCount("reply_cache"), 0u);

    // Where a timer is set, they go with no call at all.
    Restart(server::TitleConfig::Defaults(), std::chrono::milliseconds(20));
    other = Guest("device-other");
    Cloud(other, "GrantGold");
    ASSERT_EQ(RowCount("reply_cache"), 1u);
    mClock->Advance(std::chrono::seconds(25 * kHour));
    // Waits at most 250 times 20 ms, about five seconds, and stops as soon as the row is gone. The
    // loop only counts rows and makes no player call, which could prune by itself.
    for (int i = 0; i < 250 && RowCount("reply_cache") > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(RowCount("reply_cache"), 0u);
}

TEST_P(ReplyCacheTest, OverABoundANewStateChangeIsRefusedAndNoKeptReplyIsDropped) {
    // Each row makes one bound tight and leaves the other two far out of reach, so the refusal can
    // be put down to that bound.
    struct Bound {
        const char* what;
        int64_t replies, accountBytes, totalBytes;
        bool otherAccountToo;   // the bound holds over every account
    };
    for (const Bound& b : {Bound{"replies of an account", 3, 1 << 20, 1 << 30, false},
                           Bound{"bytes of an account", 100000, 900, 1 << 30, false},
                           Bound{"bytes of every account", 100000, 1 << 20, 900, true}}) {
        SCOPED_TRACE(b.what);
        // Replies and accounts of the previous row would count against this row's bounds.
        FreshDatabase();
        server::TitleConfig config = server::TitleConfig::Defaults();
        config.replyCacheAccountReplies = b.replies;
        config.replyCacheAccountBytes = b.accountBytes;
        config.replyCacheTotalBytes = b.totalBytes;
        Restart(config);
        // The count is kept by the fixture and survives the restart, so it starts again for each
        // row.
        mGrants = 0;
        Player player = Guest("device-1");
        Player other = Guest("device-2");

        std::vector<json> kept;
        json refused;
        // Twenty grants are enough to meet any of the three bounds. With a limit of three replies,
        // the first three are kept and the fourth, "grant-3", is refused.
        for (int i = 0; i < 20; ++i) {
            json reply = Cloud(player, "GrantGold", {{"amount", 1}}, "grant-" + std::to_string(i));
            // A full cache fails the call itself, unlike a game refusal, which arrives inside an
            // ok reply.
            if (!reply["ok"]) {
                refused = reply;
                break;
            }
            kept.push_back(reply);
        }
        ASSERT_FALSE(refused.is_null()) << "no bound was met";
        EXPECT_EQ(ErrorName(refused), "TooManyRecentCalls");
        EXPECT_NE(refused["error"]["message"].get<std::string>().find("try again later"), std::string::npos);
        // The room is checked before the function's effects stand: a grant whose answer could not
        // be kept might be granted twice on a re-send.
        EXPECT_EQ(mGrants, static_cast<int>(kept.size())) << "the refused call granted nothing";
        EXPECT_EQ(Gold(player), static_cast<int64_t>(kept.size()));
        // Every kept answer still answers its re-send, and reads go on.
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(Cloud(player, "GrantGold", {{"amount", 1}}, "grant-" + std::to_string(i)), kept[i]);
        // None of the re-sends ran the function again.
        EXPECT_EQ(mGrants, static_cast<int>(kept.size()));
        EXPECT_TRUE(Call(player, "GetAccountInfo")["ok"]);
        // Bounds on one account leave the second account free to act; the total bound stops it
        // too, though it has no kept reply of its own.
        EXPECT_EQ(Granted(Cloud(other, "GrantGold")), !b.otherAccountToo);

        // Once the kept answers leave the window, calls go through again.
        mClock->Advance(std::chrono::seconds(25 * kHour));
        player = Guest("device-1");
        EXPECT_TRUE(Granted(Cloud(player, "GrantGold")));
    }
}

TEST_P(ReplyCacheTest, APruneDropsOnlyRepliesBeforeTheCutInBatchesAndTakesThemOffTheirAccounts) {
    Guest("device-1");
    Guest("device-2");
    mServer.reset();   // the storage alone from here on, with moments of the test's own
    auto db = server::OpenDatabase(DatabaseTarget());
    std::vector<int64_t> ids;
    {
        // The transaction ends with this block, before the helpers below open their own on the
        // same connection.
        server::Transaction tx(*db, server::Transaction::Kind::Read);
        ids = server::SignedInAccounts(*db);
    }
    ASSERT_EQ(ids.size(), 2u);
    server::ReplyCache cache(*db);
    std::map<int64_t, int64_t> bytes;
    // Keeps one reply under an id built from account and moment, so that `kept` can find it again
    // from the same two numbers. Store returns the bytes it counted, which are summed here to
    // check the usage figures against.
    auto keep = [&](int64_t id, int64_t at) {
        const std::string callId = std::to_string(id) + "-" + std::to_string(at);
        server::Transaction tx(*db);
        bytes[id] += cache.Store(id, callId, {"cloud", "GrantGold", "{\"at\":" + std::to_string(at) + "}"}, at);
        tx.Commit();
    };
    // `limit` caps how many replies one call drops; the result is how many it did drop.
    auto prune = [&](int64_t cut, int64_t limit) {
        server::Transaction tx(*db);
        const int64_t dropped = cache.PruneBefore(cut, limit);
        tx.Commit();
        return dropped;
    };
    auto kept = [&](int64_t id, int64_t at) {
        server::Transaction tx(*db, server::Transaction::Kind::Read);
        server::CachedReply reply;
        return cache.Find(id, std::to_string(id) + "-" + std::to_string(at), reply);
    };
    auto usage = [&](int64_t id) {
        server::Transaction tx(*db, server::Transaction::Kind::Read);
        const server::ReplyUsage used = cache.UsageOf(id);
        return std::pair{used.replies, used.bytes};
    };
    const int64_t a = ids[0], b = ids[1];
    for (int64_t at : {100, 200, 300, 900}) keep(a, at);
    for (int64_t at : {150, 250, 950}) keep(b, at);
    const int64_t total = bytes[a] + bytes[b];
    // Holds because the moments stored so far all have three digits, in the call id as well as in
    // the body. A moment of another length would need its own size.
    const int64_t each = bytes[a] / 4;   // every reply here is as long as the others

    // Four replies lie before the cut, two of each account: batches of three take three, then one.
    for (int64_t expected : {3, 1, 0}) EXPECT_EQ(prune(260, 3), expected);
    EXPECT_FALSE(kept(a, 100) || kept(a, 200) || kept(b, 150) || kept(b, 250));
    EXPECT_TRUE(kept(a, 300) && kept(a, 900) && kept(b, 950));
    // Account a keeps the replies of 300 and 900. The usage must fall with the dropped rows, or
    // the account would in time be refused for replies no longer there.
    EXPECT_EQ(usage(a), std::pair(int64_t{2}, 2 * each));
    EXPECT_EQ(usage(b), std::pair(int64_t{1}, each));
    {
        server::Transaction tx(*db, server::Transaction::Kind::Read);
        // Seven replies were stored and four dropped, so three remain in the total.
        EXPECT_EQ(cache.TotalBytes(), total - 4 * each);
    }
    // A reply kept at an earlier moment than the account's others (a clock set back) is the
    // next to go.
    keep(a, 50);
    // The reply of moment 50 was stored last, so this fails if pruning goes by the order of
    // storing and not by the moment.
    EXPECT_EQ(prune(60, 10), 1);
    EXPECT_TRUE(kept(a, 300));
    // What remains is 300 and 900 of one account and 950 of the other, all before 1000 and within
    // the limit of ten.
    EXPECT_EQ(prune(1000, 10), 3);
    EXPECT_EQ(usage(a), std::pair(int64_t{0}, int64_t{0}));
    EXPECT_EQ(usage(b), std::pair(int64_t{0}, int64_t{0}));
    server::Transaction tx(*db, server::Transaction::Kind::Read);
    EXPECT_EQ(cache.TotalBytes(), 0);
}

// A file as an older server left it.
class ReplyCacheSqliteFileTest : public OnSqlite<ReplyCacheTest> {};

TEST_F(ReplyCacheSqliteFileTest, ADatabaseFromBeforeRepliesWereSizedIsUpgradedInPlace) {
    // The server lets go of the database file before the directory is deleted and the old layout
    // is written in its place.
    mServer.reset();
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    sqlite_test::WriteUnsizedReplyCache(DatabasePath());
    // Opening the old file is what upgrades it; no separate step is called.
    Restart(server::TitleConfig::Defaults());
    // The old row keeps its contents and gains its size: 27 is the length of "c1", "cloud",
    // "GrantGold" and the body together, 2 + 5 + 9 + 11. Without it the row would not count
    // towards the bounds.
    EXPECT_EQ(Rows().at("reply_cache"),
              (std::vector<std::string>{"1|c1|cloud|GrantGold|{\"ok\":true}|1700000000|27|"}));
}
