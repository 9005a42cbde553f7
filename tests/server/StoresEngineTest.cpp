// The backend's stores behind the engine-neutral connection, through the classes that hold their
// rules: each case runs on SQLite and on PostgreSQL.
#include "StorageEngines.h"
#include "server/PurchaseLedger.h"
#include "server/ReplyCache.h"
#include "server/Sessions.h"
#include "server/TitleStore.h"
#include "server/UserDataBackups.h"

namespace {

using enginetest::Engine;

class StoresEngineTest : public enginetest::EngineFixture {};

// SetDisplayName compares names without regard to case but stores the spelling it is given.
// "sHAMAN" is therefore Taken for the second account while the first holds "Shaman", and the
// holder may still change its own name to "SHAMAN".
TEST_P(StoresEngineTest, AccountsNamesAndIdentitiesFollowTheSameRules) {
    auto db = OpenDb();
    server::Accounts accounts(*db);
    const auto other = accounts.Create(*server::DeviceIdentity("other-device"), 50);
    EXPECT_NE(other.id, Account());
    ASSERT_TRUE(accounts.FindByIdentity(*server::DeviceIdentity("other-device")));
    EXPECT_EQ(accounts.FindByIdentity(*server::DeviceIdentity("other-device"))->id, other.id);
    EXPECT_FALSE(accounts.FindByIdentity(*server::DeviceIdentity("nobody")));

    EXPECT_EQ(accounts.SetDisplayName(Account(), "Shaman"), server::NameResult::Set);
    EXPECT_EQ(accounts.SetDisplayName(other.id, "sHAMAN"), server::NameResult::Taken);
    EXPECT_EQ(accounts.SetDisplayName(Account(), "SHAMAN"), server::NameResult::Set) << "its own name, recased";
    EXPECT_EQ(accounts.FindById(Account())->displayName, "SHAMAN");

    const auto google = server::IdentityFromToken("google", "google:g-1");
    ASSERT_TRUE(google);
    EXPECT_EQ(accounts.Link(Account(), *google, false), server::LinkResult::Linked);
    EXPECT_EQ(accounts.Link(other.id, *google, false), server::LinkResult::ClaimedElsewhere);
    // The refused link from the other account adds nothing here: the list holds the "custom"
    // identity the account already had and the "google" one just linked.
    const auto identities = accounts.IdentitiesOf(Account());
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_EQ(identities[0].provider, "custom");
    EXPECT_EQ(identities[1].provider, "google");

    // SetBanned reports whether the player id matched an account, so an unknown id gives false.
    // The ban leaves the creation time of 50 as Create was given it.
    EXPECT_TRUE(accounts.SetBanned(other.playerId, true));
    EXPECT_FALSE(accounts.SetBanned("no such player", true));
    EXPECT_TRUE(accounts.FindByPlayerId(other.playerId)->banned);
    EXPECT_EQ(accounts.FindByPlayerId(other.playerId)->createdAt, 50);
}

TEST_P(StoresEngineTest, ASessionIssuedOnOneConnectionIsValidOnAnotherUntilItExpires) {
    auto issuer = OpenDb();
    // The Sessions object is a temporary that is gone after this statement, so the second
    // connection can only find the ticket through the database. Issued at 1000 for 60 seconds it
    // ends at 1060: 1059 is still Valid, and 1060 itself is already Expired.
    const std::string ticket = server::Sessions(*issuer).Issue(Account(), 1000, 60);
    auto other = OpenDb();
    server::Sessions sessions(*other);
    EXPECT_EQ(sessions.Find(ticket, 1059).status, server::SessionStatus::Valid);
    EXPECT_EQ(sessions.Find(ticket, 1059).accountId, Account());
    EXPECT_EQ(sessions.Find(ticket, 1060).status, server::SessionStatus::Expired);
    EXPECT_EQ(sessions.Find(ticket + "x", 1000).status, server::SessionStatus::Unknown);
}

TEST_P(StoresEngineTest, AKeptTicketIsStillJudgedByItsExpiryAndTicketsOfOtherServersAreSeen) {
    auto issuer = OpenDb();
    const std::string first = server::Sessions(*issuer).Issue(Account(), 1000, 60);
    auto other = OpenDb();
    // Declared before the Sessions that takes its address, so it is destroyed after it. The first
    // Find fills it, and the later ones must give the same verdicts as the database would, expiry
    // included.
    server::SessionCache kept;
    server::Sessions sessions(*other, &kept);
    EXPECT_EQ(sessions.Find(first, 1000).status, server::SessionStatus::Valid);
    EXPECT_EQ(sessions.Find(first, 1059).accountId, Account()) << "answered from the kept ticket";
    EXPECT_EQ(sessions.Find(first, 1060).status, server::SessionStatus::Expired);
    EXPECT_EQ(sessions.Find(first + "x", 1000).status, server::SessionStatus::Unknown);
    // Issued by another server after this one kept a ticket of the account.
    const std::string second = server::Sessions(*issuer).Issue(Account(), 1100, 60);
    // The new ticket is not in the cache yet, so a miss there has to go on to the database and
    // must not be answered Unknown.
    EXPECT_EQ(sessions.Find(second, 1100).status, server::SessionStatus::Valid);
    EXPECT_EQ(sessions.Find(first, 1100).status, server::SessionStatus::Unknown) << "dropped as expired at the login";
}

TEST_P(StoresEngineTest, RepliesAreKeptCountedAndPrunedAlike) {
    auto db = OpenDb();
    server::ReplyCache cache(*db);
    // Store returns the bytes each reply takes. Their sum is the yardstick for both the account's
    // usage and the total, which agree because no other account has replies here.
    int64_t bytes = 0;
    for (int i = 1; i <= 3; ++i)
        bytes += cache.Store(Account(), "call-" + std::to_string(i), {"Cloud", "Upgrade", "{\"n\":" + std::to_string(i) + "}"},
                             i * 10);
    server::CachedReply found;
    ASSERT_TRUE(cache.Find(Account(), "call-2", found));
    EXPECT_EQ(found.reply, "{\"n\":2}");
    EXPECT_FALSE(cache.Find(Account(), "call-9", found));
    EXPECT_EQ(cache.UsageOf(Account()).replies, 3);
    EXPECT_EQ(cache.UsageOf(Account()).bytes, bytes);
    EXPECT_EQ(cache.TotalBytes(), bytes);

    // The replies are stamped 10, 20 and 30, so two of them lie before 25. The limit of 1 takes
    // one, the next call takes the other, and the third finds nothing; the result is the number of
    // replies removed.
    EXPECT_EQ(cache.PruneBefore(25, 1), 1) << "one at a time when asked";
    EXPECT_EQ(cache.PruneBefore(25, 100), 1);
    EXPECT_EQ(cache.PruneBefore(25, 100), 0);
    EXPECT_FALSE(cache.Find(Account(), "call-1", found));
    EXPECT_TRUE(cache.Find(Account(), "call-3", found));
    EXPECT_EQ(cache.UsageOf(Account()).replies, 1);
    // Pruning has to lower the byte counts along with the rows: both figures must now describe the
    // single reply stamped 30.
    EXPECT_EQ(cache.TotalBytes(), cache.UsageOf(Account()).bytes);
}

TEST_P(StoresEngineTest, TitleDataCouponsPurchasesAndBackupsKeepTheirRules) {
    auto db = OpenDb();
    server::TitleStore title(*db);
    title.SetTitleData("GameInspectioning", "false");
    title.SetTitleData("GameInspectioning", "true");
    // The second write to a key replaces the first, and a key that was never set is left out of
    // the map instead of coming back with an empty value.
    EXPECT_EQ(title.TitleData({"GameInspectioning", "Absent"}), (std::map<std::string, std::string>{{"GameInspectioning", "true"}}));

    // The 1 limits the coupon to one redemption over all accounts, and the 7 is its store id. Had
    // the second AddCoupon taken effect, the limit would be 5 and the other account below would
    // get Redeemed instead of UsedUp.
    title.AddCoupon({"ONCE", "Coupon_Gold", "Gold coupon", 1, 7});
    title.AddCoupon({"ONCE", "Other", "Changed", 5, 0});   // known already: left as it was
    server::CouponRule item;
    EXPECT_EQ(title.RedeemCoupon(Account(), "ONCE", 100, item), server::TitleStore::Redemption::Redeemed);
    EXPECT_EQ(item.itemId, "Coupon_Gold");
    // By now the coupon is both used by this account and used up. The account's own use is told
    // first, so a player who repeats a code learns AlreadyUsed.
    EXPECT_EQ(title.RedeemCoupon(Account(), "ONCE", 101, item), server::TitleStore::Redemption::AlreadyUsed);
    const int64_t other = server::Accounts(*db).Create(*server::DeviceIdentity("second"), 0).id;
    EXPECT_EQ(title.RedeemCoupon(other, "ONCE", 102, item), server::TitleStore::Redemption::UsedUp);
    EXPECT_EQ(title.RedeemCoupon(other, "NONE", 102, item), server::TitleStore::Redemption::Unknown);
    // This lookup goes by the coupon's display name, not by its code "ONCE".
    ASSERT_TRUE(title.RedeemedCoupon(Account(), "Gold coupon"));
    EXPECT_EQ(title.RedeemedCoupon(Account(), "Gold coupon")->storeId, 7);

    server::PurchaseLedger ledger(*db);
    // Both purchases carry the time 500, and t-b is recorded first although t-a sorts before it.
    // An order by transaction id would therefore give the wrong one on a tie.
    ledger.Record({"t-b", Account(), "gems", 1, 500, std::nullopt});
    ledger.Record({"t-a", Account(), "gems", 1, 500, std::nullopt});
    EXPECT_EQ(ledger.OldestPending(Account())->transactionId, "t-b") << "a tie goes to the one recorded first";
    ledger.MarkGranted("t-b", 600);
    ledger.MarkGranted("t-b", 700);
    EXPECT_EQ(ledger.Find("t-b")->grantedAt, 600) << "granted once";
    // t-b has left the pending purchases with its grant, so t-a is now the oldest one of "gems".
    EXPECT_EQ(ledger.OldestPendingOfProduct(Account(), "gems")->transactionId, "t-a");
    EXPECT_FALSE(ledger.OldestPendingOfProduct(Account(), "gold"));

    server::UserDataBackups backups(*db);
    // Two days more than are kept, so days 1 and 2 are pushed out and day 3 is the oldest left.
    // Storing day 5 again afterwards replaces that day's copy: the count stays at kDaysKept and no
    // other day is lost.
    for (int day = 1; day <= server::UserDataBackups::kDaysKept + 2; ++day)
        backups.Store(Account(), day, "{\"day\":" + std::to_string(day) + "}", day);
    backups.Store(Account(), 5, "{\"again\":5}", 99);
    EXPECT_EQ(backups.Count(Account()), server::UserDataBackups::kDaysKept);
    EXPECT_FALSE(backups.Find(Account(), 2)) << "the oldest copies went";
    EXPECT_EQ(backups.Find(Account(), 5), "{\"again\":5}");
}

INSTANTIATE_TEST_SUITE_P(Engines, StoresEngineTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         enginetest::EngineName);

}  // namespace
