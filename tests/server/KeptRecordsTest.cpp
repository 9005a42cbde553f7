// Players' parsed records kept between calls: used only while storage still holds them, dropped
// with a call that is rolled back.
#include <memory>

#include "GameFunctionFixture.h"
#include "server/Database.h"
#include "server/PlayerGrants.h"
#include "server/PlayerRecords.h"

namespace {

// Checks the kept records at two levels. The fixture adds two calls to a running backend, one that
// changes the player's cards and one that returns them as the backend parsed them, and the tests
// read, change the data by some route, and read again. The RecordCache tests further down use the
// cache alone, without a database, and give the versions by hand. In the backend tests the first
// read matters: it puts a copy in place that could later be stale.
class KeptRecordsTest : public GameFunctionFixture {
protected:
    void SetUp() override {
        GameFunctionFixture::SetUp();
        if (IsSkipped()) return;
        // Changes the kept card record in place, then refuses or answers as asked.
        mServer->RegisterCloudFunction("TestTouchCards", [](server::CloudContext& ctx, const json& args) {
            json cards = server::UserDataJson(ctx.Player(), "CardData");
            cards["Touched"] = true;
            // The change is made before the refusal is decided, so a refused call has already
            // altered the records it must lose.
            ctx.Player().SetUserDataJson("CardData", std::move(cards));
            return args.value("refuse", false) ? server::CloudResult::Error(7) : server::CloudResult::Nothing();
        });
        mServer->RegisterCloudFunction("TestReadCards", [](server::CloudContext& ctx, const json&) {
            auto cards = ctx.Player().UserDataParsed("CardData");
            // A player without card data gets a null reply rather than an error.
            return server::CloudResult::Reply(cards ? *cards : json());
        });
    }
    json KeptCards() { return Run("TestReadCards"); }
};
BACKEND_TEST_ON_BOTH_ENGINES(KeptRecordsTest);

TEST_P(KeptRecordsTest, AWriteFromOutsideTheBackendIsSeenByThePlayersNextCall) {
    const json before = KeptCards();   // kept parsed from here on
    ASSERT_TRUE(before.is_object());
    {
        // Another process or tool on the same file, through the storage's interface.
        auto opened = server::OpenDatabase(DatabaseTarget());
        server::Database& other = *opened;
        server::Transaction tx(other);
        auto accounts = server::SignedInAccounts(other);
        // With exactly one account signed in, accounts[0] is sure to be the fixture's player.
        ASSERT_EQ(accounts.size(), 1u);
        server::OpenPlayerRecords(other, accounts[0])->PutUserData("CardData", R"({"9999":{"Id":9999}})", 0);
        // The write must be committed before the next read, since an open transaction's changes
        // are not visible to other connections.
        tx.Commit();
    }
    EXPECT_EQ(KeptCards(), (json{{"9999", {{"Id", 9999}}}}));
    EXPECT_EQ(UserData("CardData"), (json{{"9999", {{"Id", 9999}}}}));
}

TEST_P(KeptRecordsTest, ASecondBackendOnTheSameFileNeverAnswersFromRecordsTheFirstOutdated) {
    server::BackendOptions options;
    options.databasePath = DatabaseTarget();
    options.clock = mClock;
    options.config = Config();
    auto second = std::make_unique<server::BackendServer>(std::move(options));
    server::RegisterGameFunctions(*second);
    // Each backend has its own set of registered calls, so the test's reading call is added here
    // again.
    second->RegisterCloudFunction("TestReadCards", [](server::CloudContext& ctx, const json&) {
        auto cards = ctx.Player().UserDataParsed("CardData");
        return server::CloudResult::Reply(cards ? *cards : json());
    });
    auto readOnSecond = [&] {
        // The counter gives each read a new call id, so that it is run afresh and not answered as
        // a re-sent call.
        server::BackendRequest request{protocol::CallKind::Cloud, "TestReadCards", "second-" + std::to_string(mNextCall++),
                                       mPlayer.ticket, json::object()};
        return second->Handle(request)["data"]["FunctionResult"];
    };
    // This read also makes the second backend keep its copy, which the write below then outdates.
    ASSERT_EQ(readOnSecond(), KeptCards()) << "both keep the same records";
    Run("TestTouchCards");   // written on the first
    EXPECT_EQ(readOnSecond().value("Touched", false), true);
}

TEST_P(KeptRecordsTest, ARefusedCallsChangesToKeptRecordsAreDropped) {
    const json before = KeptCards();
    json reply = Cloud(mPlayer, "TestTouchCards", {{"refuse", true}});
    ASSERT_EQ(GameErrorOf(reply["data"]["FunctionResult"]), 7) << reply.dump();
    // The kept copy and the stored text are checked separately, as a change could survive in
    // either one.
    EXPECT_EQ(KeptCards(), before);
    EXPECT_EQ(UserData("CardData"), before);
    // The same change without the refusal goes through, so the refused call did not block later
    // ones.
    Run("TestTouchCards");
    EXPECT_EQ(KeptCards().value("Touched", false), true);
}

}  // namespace

namespace {

server::KeptEntries Entries(const std::string& text) {
    server::KeptEntries entries;
    entries["CardData"].text = text;
    return entries;
}

TEST(RecordCacheTest, RecordsAreHandedOutOnlyAtTheVersionTheyWereKeptAt) {
    server::RecordCache cache;
    cache.Return(1, 5, Entries("v5"));
    // Asking for an older version gives nothing but leaves the records in place, as the next
    // check-out at 5 shows.
    EXPECT_FALSE(cache.CheckOut(1, 4)) << "a read on an older snapshot";
    auto kept = cache.CheckOut(1, 5);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept->at("CardData").text, "v5");
    EXPECT_FALSE(cache.CheckOut(1, 5)) << "checked out once: a call beside reads from storage";

    cache.Return(1, 6, Entries("v6"));
    // Records at version 5 must not replace those at 6, whichever call returns last.
    cache.Return(1, 5, Entries("v5"));   // a slower call's older records
    EXPECT_FALSE(cache.CheckOut(1, 5));
    EXPECT_EQ(*cache.CheckOut(1, 6)->at("CardData").text, "v6");

    cache.Return(1, 6, Entries("v6"));
    // A request newer than the kept version, unlike an older one, proves the records stale, so
    // they are removed.
    EXPECT_FALSE(cache.CheckOut(1, 7)) << "another writer moved the player on";
    EXPECT_EQ(cache.Players(), 0u) << "the stale records are dropped";
}

TEST(RecordCacheTest, KeptPlayersGiveWayPastTheBound) {
    server::RecordCache cache(100);
    for (int64_t player = 1; player <= 5; ++player) cache.Return(player, 1, Entries(std::string(30, 'x')));
    // Three texts of 30 would fit in 100, so a limit of two players expects each entry to count
    // for more than its text.
    EXPECT_LE(cache.Players(), 2u);
    cache.Return(9, 1, Entries(std::string(200, 'x')));
    EXPECT_FALSE(cache.CheckOut(9, 1)) << "larger than the whole bound: not kept";
}

}  // namespace
