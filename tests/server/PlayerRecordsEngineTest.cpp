// What every storage engine keeps of a player's records, and the user-data version that parsed
// records kept across calls (RecordCache) are checked against: each case runs on SQLite and on
// PostgreSQL.
#include <atomic>
#include <thread>
#include <vector>

#include "StorageEngines.h"
#include "server/AccountStorage.h"
#include "server/RecordCache.h"

namespace {

using enginetest::Engine;
using enginetest::EngineFixture;

// Adds nothing to EngineFixture; it gives these cases a suite name of their own, which
// INSTANTIATE_TEST_SUITE_P at the end has to repeat.
class PlayerRecordsEngineTest : public EngineFixture {};

TEST_P(PlayerRecordsEngineTest, RecordsReadBackAsTheyWereWritten) {
    auto conn = Connect();
    conn->Write([](server::PlayerRecords& r) {
        r.PutUserData("CardData", R"({"1":{"Id":1}})", 100);
        r.PutUserData("DeckData", "[]", 101);
        r.PutUserData("DeckData", "[1,2]", 102);
        r.PutUserData("Empty", "", 103);
        // Names that differ by case or by a trailing underscore. A collation that ignored case
        // would merge b with B, and one that followed a language's rules could order them
        // otherwise than by bytes, where B is 0x42, a is 0x61 and b is 0x62.
        r.PutStatistic("b", 2, 100);
        r.PutStatistic("B", 3, 100);
        r.PutStatistic("a_", 4, 100);
        r.PutStatistic("a", -5, 100);
        r.PutCurrency("GO", {250, 1000});
        r.PutCurrency("GO", {-1, 0});   // the engine stores what it is given; the rules are above it
        // The grant times 10, 5 and 7 disagree with the order of insertion: sorted by time i1
        // would lead, while the inventory has to lead with i3, the last one added.
        r.AddItem({"i1", "Coupon", "First", 10});
        r.AddItem({"i2", "Coupon", "Second", 5});
        r.AddItem({"i3", "Skin", "Third", 7});
    });
    conn->Write([](server::PlayerRecords& r) {
        r.RemoveUserData("CardData");
        EXPECT_TRUE(r.RemoveItem("i2"));
        EXPECT_FALSE(r.RemoveItem("i2"));
        EXPECT_FALSE(r.RemoveItem("nobody's"));
    });

    auto tx = BeginApart(false);
    auto& r = tx->Records();
    EXPECT_FALSE(r.UserData("CardData"));
    EXPECT_EQ(r.UserData("DeckData"), "[1,2]");
    EXPECT_EQ(r.UserData("Empty"), "") << "an empty text is kept, not taken for absent";
    const auto all = r.AllUserData();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at("DeckData").value, "[1,2]");
    EXPECT_EQ(all.at("DeckData").updatedAt, 102);
    EXPECT_EQ(r.StatisticNames(), (std::vector<std::string>{"B", "a", "a_", "b"})) << "byte order";
    EXPECT_EQ(r.Statistic("a"), -5);
    EXPECT_FALSE(r.Statistic("c"));
    ASSERT_TRUE(r.Currency("GO"));
    EXPECT_EQ(r.Currency("GO")->amount, -1);
    EXPECT_EQ(r.Currency("GO")->rechargeFrom, 0);
    EXPECT_FALSE(r.Currency("XX"));
    const auto items = r.Inventory();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].instanceId, "i3") << "newest first, whatever their grant times";
    EXPECT_EQ(items[1].instanceId, "i1");
    EXPECT_EQ(items[1].displayName, "First");
    EXPECT_EQ(items[1].grantedAt, 10);
}

// An open battle's record is set at its start and removed at its end, call after call.
TEST_P(PlayerRecordsEngineTest, ARemovedKeyIsAbsentEverywhereUntilItIsWrittenAgain) {
    auto conn = Connect();
    // Asks through AccountRows instead of the player's own records, so a removal has to show on
    // that path too. The transaction is a temporary that ends with the statement.
    auto withKey = [&] {
        const std::string_view keys[] = {"CurrentBattle"};
        return BeginApart(false)->Db().AccountRows().WithUserData(keys).size();
    };
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::string battle = "{\"stageId\":" + std::to_string(1000 + round) + "}";
        conn->Write([&](server::PlayerRecords& r) { r.PutUserData("CurrentBattle", battle, 100 + round); });
        {
            auto tx = BeginApart(false);
            EXPECT_EQ(tx->Records().UserData("CurrentBattle"), battle);
            EXPECT_EQ(tx->Records().AllUserData().at("CurrentBattle").updatedAt, 100 + round);
        }
        EXPECT_EQ(withKey(), 1u);
        // Round 1 writes at version 1 and removes at 2, round 2 at 3 and 4, so the version is
        // taken afresh each round instead of being expected as a constant.
        const int64_t before = BeginApart(false)->Records().UserDataVersion();
        conn->Write([](server::PlayerRecords& r) { r.RemoveUserData("CurrentBattle"); });
        conn->Write([](server::PlayerRecords& r) { r.RemoveUserData("CurrentBattle"); });
        auto tx = BeginApart(false);
        EXPECT_FALSE(tx->Records().UserData("CurrentBattle"));
        EXPECT_TRUE(tx->Records().AllUserData().empty());
        EXPECT_EQ(tx->Records().UserDataVersion(), before + 1) << "removed once; the second removal changed nothing";
        EXPECT_EQ(withKey(), 0u);
    }
}

TEST_P(PlayerRecordsEngineTest, TheUserDataVersionRisesOncePerTransactionThatChangesUserData) {
    auto conn = Connect();
    auto versionNow = [&] { return BeginApart(false)->Records().UserDataVersion(); };
    EXPECT_EQ(versionNow(), 0) << "a player who never wrote";

    int64_t seenInside = -1;
    conn->Write([&](server::PlayerRecords& r) {
        r.PutUserData("A", "1", 0);
        r.PutUserData("B", "2", 0);
        r.RemoveUserData("A");
        seenInside = r.UserDataVersion();
    });
    EXPECT_EQ(seenInside, 1) << "the transaction sees its own raise";
    EXPECT_EQ(versionNow(), 1) << "three changes, one transaction, one raise";

    // A removal that finds no key and writes to the other kinds of record leave the version alone,
    // since parsed user data kept elsewhere is still right after them.
    conn->Write([](server::PlayerRecords& r) {
        r.RemoveUserData("absent");
        r.PutStatistic("s", 1, 0);
        r.PutCurrency("GO", {1, 0});
        r.AddItem({"i", "x", "x", 0});
    });
    EXPECT_EQ(versionNow(), 1) << "nothing of the user data changed";

    conn->Write([](server::PlayerRecords& r) { r.RemoveUserData("B"); });
    EXPECT_EQ(versionNow(), 2);
}

TEST_P(PlayerRecordsEngineTest, ARolledBackTransactionLeavesRecordsAndVersionAsTheyWere) {
    auto conn = Connect();
    conn->Write([](server::PlayerRecords& r) { r.PutUserData("CardData", "before", 0); });
    {
        // The transaction is left to its destructor without a Commit, which undoes both writes.
        // Inside it the version already reads 2, and that raise has to go with them.
        auto tx = conn->Begin(true);
        tx->Records().PutUserData("CardData", "after", 0);
        tx->Records().PutCurrency("GO", {5, 0});
        EXPECT_EQ(tx->Records().UserDataVersion(), 2);
    }   // not committed
    // An exception leaving the callback must reach the caller of Write and take the write with it.
    // After both failed attempts the version is still 1, so records kept at 1 remain usable.
    EXPECT_THROW(conn->Write([](server::PlayerRecords& r) {
        r.PutUserData("CardData", "thrown", 0);
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    auto tx = BeginApart(false);
    EXPECT_EQ(tx->Records().UserData("CardData"), "before");
    EXPECT_FALSE(tx->Records().Currency("GO"));
    EXPECT_EQ(tx->Records().UserDataVersion(), 1);
}

// As a server process serves a player: records kept at the version its transaction read, used on
// the next call only while storage still holds that version.
TEST_P(PlayerRecordsEngineTest, RecordsKeptByOneProcessAreDroppedOnceAnotherWrites) {
    server::RecordCache cache;
    auto first = Connect();
    auto second = Connect();
    first->Write([](server::PlayerRecords& r) { r.PutUserData("CardData", "mine", 0); });
    {
        auto tx = first->Begin(false);
        // Version and text are read in one transaction, so they belong together. Read apart, an
        // old text could be kept under a newer version and be served as current.
        const int64_t version = tx->Records().UserDataVersion();
        server::KeptEntries entries;
        entries["CardData"].text = tx->Records().UserData("CardData");
        tx->Commit();
        cache.Return(Account(), version, std::move(entries));
    }
    // The other connection's write moves storage from version 1 to 2, so the check-out below asks
    // for 2 while the cache holds 1; the older entry is discarded, leaving no player in it.
    second->Write([](server::PlayerRecords& r) { r.PutUserData("CardData", "theirs", 0); });

    auto tx = first->Begin(false);
    EXPECT_FALSE(cache.CheckOut(Account(), tx->Records().UserDataVersion()))
        << "the kept records are of an older version";
    EXPECT_EQ(tx->Records().UserData("CardData"), "theirs");
    EXPECT_EQ(cache.Players(), 0u);
}

TEST_P(PlayerRecordsEngineTest, AReadBesideAWriterKeepsItsSnapshotAndLeavesNewerKeptRecords) {
    auto writer = Connect();
    writer->Write([](server::PlayerRecords& r) { r.PutUserData("CardData", "old", 0); });
    auto reader = BeginApart(false);
    const int64_t before = reader->Records().UserDataVersion();
    ASSERT_EQ(reader->Records().UserData("CardData"), "old");

    writer->Write([](server::PlayerRecords& r) { r.PutUserData("CardData", "new", 0); });
    server::RecordCache cache;
    server::KeptEntries kept;
    kept["CardData"].text = "new";
    // Stands for the writer's process keeping its records at version 2. The reader then asks with
    // 1 and gets nothing, but unlike an older entry a newer one must stay, or a slow read would
    // throw away what current calls can use.
    cache.Return(Account(), before + 1, std::move(kept));

    EXPECT_EQ(reader->Records().UserData("CardData"), "old") << "one snapshot for the whole read";
    EXPECT_FALSE(cache.CheckOut(Account(), reader->Records().UserDataVersion()));
    EXPECT_EQ(cache.Players(), 1u) << "the writer's newer records stay for the calls after";
}

TEST_P(PlayerRecordsEngineTest, WritersOnSeveralConnectionsNeverLoseAnUpdate) {
    constexpr int kWriters = 4;
    constexpr int kEach = 15;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // Connect() runs here on the main thread, once per writer, so the writers share no connection.
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, conn = Connect()]() mutable {
            for (int i = 0; i < kEach; ++i) {
                // An exception that left a thread's function would end the whole test program, so
                // it is counted instead.
                try {
                    conn->Write([](server::PlayerRecords& r) {
                        // Both counters are read and written back inside one transaction;
                        // otherwise two writers could read the same value and lose an increment.
                        // The callback reads its state afresh, so it may be run again after a
                        // conflict.
                        auto gold = r.Currency("GO").value_or(server::StoredCurrency{});
                        r.PutCurrency("GO", {gold.amount + 1, 0});
                        const int64_t count = std::stoll(r.UserData("Count").value_or("0"));
                        r.PutUserData("Count", std::to_string(count + 1), 0);
                    });
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    // The writers must be finished before the totals are read: 4 writers of 15 transactions make
    // 60 in both counters, and 60 raises of the version, one per transaction.
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0) << "a conflict is waited for or run again, never surfaced";
    auto tx = BeginApart(false);
    EXPECT_EQ(tx->Records().Currency("GO")->amount, kWriters * kEach);
    EXPECT_EQ(tx->Records().UserData("Count"), std::to_string(kWriters * kEach));
    EXPECT_EQ(tx->Records().UserDataVersion(), kWriters * kEach);
}

INSTANTIATE_TEST_SUITE_P(Engines, PlayerRecordsEngineTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         enginetest::EngineName);

}  // namespace
