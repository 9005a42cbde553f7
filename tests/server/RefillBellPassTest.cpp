// Refills of hearts and tickets, the honour-bell shop and the season-pass step rewards over the
// sample tables. Every refusal leaves the player's records as they were.
#include <functional>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"
#include "engine/DateTime.h"
#include "server/Clock.h"

namespace {

// Puts one player into a chosen state by writing records directly, so a test can reach a cool-down
// or a pass step without playing up to it.
class RefillBellPassTest : public GameFunctionFixture {
protected:
    // A code the player has no balance for reads as -1, which cannot be mistaken for an empty
    // balance of 0.
    int64_t Currency(const std::string& code) { return Snapshot()["Currencies"].value(code, int64_t{-1}); }
    // Writes a ready time that lies `seconds` ahead of the test clock, in the ISO text form the
    // record holds. A value of 1 therefore checks the last second before the refill is available.
    void CoolDown(const std::string& key, int64_t seconds) {
        Store("AdsTime", {{key, server::FormatIsoUtc(mClock->NowSeconds() + seconds)}});
    }
    // Step `id` of the pass with this progress and these sides taken.
    void SetStep(int id, int progress, bool normal = false, bool pass = false) {
        // The record is read first and stored back whole, so setting step 2 after step 1 keeps
        // step 1.
        json record = UserData("ShamanPassInfo");
        // JSON object keys are text, so the step's number is turned into a string for the key and
        // kept as a number in `id`.
        record[std::to_string(id)] = {{"id", id}, {"progress", progress}, {"isNormalBuy", normal}, {"isPassBuy", pass}};
        Store("ShamanPassInfo", record);
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(RefillBellPassTest);

// One row of the refusal table: the call to make, the state it needs beyond the common one, and
// the game error it must answer.
struct Refused {
    const char* what;
    const char* function;
    nlohmann::json body;
    // An empty function would throw when called, so the loop tests it first.
    std::function<void()> setUp;   // may be empty
    int code;
};

}  // namespace

TEST_P(RefillBellPassTest, EachRefusalAnswersItsCodeAndWritesNothing) {
    // Ten of each kind makes 20 gems in all. The rows using this hold while both refills cost more
    // than the two balances together.
    auto shortOfGems = [this] {
        SetCurrency("FC", 10);
        SetCurrency("PC", 10);
    };
    // A row sets up only what differs from the rich, clean state the loop prepares, so its refusal
    // has one cause. Where several conditions could fail, the expected code also pins which check
    // answers.
    const Refused cases[] = {
        {"hearts short of gems", "RechargeHeart", json::object(), shortOfGems, GameError::ERR_NOT_ENOUGH_GEM},
        {"tickets short of gems", "RechargePVPTicket", json::object(), shortOfGems, GameError::ERR_NOT_ENOUGH_GEM},
        {"free hearts cooling down", "RechargeHeartWithAds", json::object(), [this] { CoolDown("RechargeHeart", 60); },
         GameError::ERR_NOT_AVAILABLE_YET},
        {"free ticket cooling down", "GetFreePVPTicket", json::object(), [this] { CoolDown("PVP", 1); },
         GameError::ERR_NOT_AVAILABLE_YET},
        {"bell item without an id", "BuyBellItem", json::object(), {}, GameError::ERR_CHECK_CONDITION},
        {"bell item id as text", "BuyBellItem", {{"storeID", "1"}}, {}, GameError::ERR_CHECK_CONDITION},
        {"unknown bell item", "BuyBellItem", {{"storeID", 99}}, {}, GameError::ERR_CHECK_CONDITION},
        {"bell item at its limit", "BuyBellItem", {{"storeID", 6}}, [this] { Store("BellItemBuyList", {{"6", 1}}); },
         GameError::ERR_ALREADY_BUY},
        {"bell item short of bells", "BuyBellItem", {{"storeID", 6}}, [this] { SetCurrency("HB", 299); },
         GameError::ERR_NOT_ENOUGH_HONOR_BELL},
        {"pass step without a side", "GetShamanPassItem", {{"passId", 1}}, [this] { SetStep(1, 3); },
         GameError::ERR_CHECK_CONDITION},
        {"unknown pass step", "GetShamanPassItem", {{"passId", 999}, {"isPass", false}}, {},
         GameError::ERR_CHECK_CONDITION},
        {"free side not ready", "GetShamanPassItem", {{"passId", 1}, {"isPass", false}}, [this] { SetStep(1, 2); },
         GameError::ERR_CHECK_CONDITION},
        {"free side taken", "GetShamanPassItem", {{"passId", 1}, {"isPass", false}}, [this] { SetStep(1, 3, true); },
         GameError::ERR_ALREADY_BUY},
        {"free side past the current step", "GetShamanPassItem", {{"passId", 2}, {"isPass", false}},
         [this] {
             // Step 1 is ready but not taken, so it is still the current step. Step 2 has the
             // progress it needs (the in-order test takes it with the same 2), which leaves the
             // order of steps as the reason for the refusal.
             SetStep(1, 3);
             SetStep(2, 2);
         },
         GameError::ERR_CHECK_CONDITION},
        {"paid side without the pass", "GetShamanPassItem", {{"passId", 1}, {"isPass", true}},
         [this] { SetStep(1, 3); }, GameError::ERR_SHAMANPASS_BUY},
        {"paid side past the current step", "GetShamanPassItem", {{"passId", 2}, {"isPass", true}},
         [this] {
             // The player holds the pass here; without it the call would answer ERR_SHAMANPASS_BUY
             // and the step order would go untested.
             SetStatistic("ShamanPass", 1);
             SetStep(1, 3);
             SetStep(2, 2);
         },
         GameError::ERR_CHECK_CONDITION},
        {"paid side taken", "GetShamanPassItem", {{"passId", 1}, {"isPass", true}},
         [this] {
             // The pass is held and both sides are marked taken, so what remains to refuse is the
             // second taking of the paid side.
             SetStatistic("ShamanPass", 1);
             SetStep(1, 3, true, true);
         },
         GameError::ERR_ALREADY_BUY},
        {"chest not owed", "OpenChest", {{"chestId", 104}}, {}, GameError::ERR_CHECK_CONDITION},
        {"pass chest not owed", "OpenShamanPassChest", {{"chestId", 103}}, {}, GameError::ERR_CHECK_CONDITION},
        {"pass chest without an id", "OpenShamanPassChest", json::object(), [this] { Store("PendingChests", {{"103", 1}}); },
         GameError::ERR_CHECK_CONDITION},
    };
    // Read before any row has changed the pass, to be put back at the start of each row.
    const json freshPass = UserData("ShamanPassInfo");
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one player, so whatever an earlier row's setup wrote is overwritten here.
        // The balances are ample: 5000 free gems and 1000 bells cannot themselves cause a refusal.
        SetCurrency("FC", 5000);
        SetCurrency("PC", 0);
        SetCurrency("HB", 1000);
        SetStatistic("ShamanPass", 0);
        Store("AdsTime", json::object());
        Store("BellItemBuyList", json::object());
        Store("PendingChests", json::object());
        Store("ShamanPassInfo", freshPass);
        // Runs after the reset, which would otherwise wipe out the row's own state.
        if (c.setUp) c.setUp();
        // Taken after the setup, so that the comparison covers what the refused call did and not
        // what the setup wrote.
        const json before = Snapshot();
        EXPECT_EQ(Refusal(c.function, c.body), c.code);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_P(RefillBellPassTest, RefillsGiveTheSettingsAmountsAndStartTheirCoolDowns) {
    const GameSettingProto& settings = DataManager::GameSettings();
    // The two balances make 120 gems, with too few free ones to pay for the hearts alone. The
    // payment has to run over from free to paid gems.
    SetCurrency("FC", 20);
    SetCurrency("PC", 100);
    SetCurrency("HE", 0);
    SetCurrency("PV", 0);
    json hearts = Run("RechargeHeart");
    EXPECT_EQ(hearts["Heart"], settings.HeartRechargeCount);
    // The free gems go first.
    EXPECT_EQ(hearts["FreeCash"], 0);
    // The 20 free gems are used up and the rest of the price comes from the 100 paid ones: 100 -
    // (price - 20) = 120 - price.
    EXPECT_EQ(hearts["PayCash"], 120 - settings.HeartPrice);
    json tickets = Run("RechargePVPTicket");
    EXPECT_EQ(tickets["Ticket"], settings.PVPTicketBuyRecharge);
    // No free gems are left by now, so the ticket price comes wholly from the paid ones.
    EXPECT_EQ(tickets["PayCash"], 120 - settings.HeartPrice - settings.PVPTicketRechargePrice);

    json free = Run("RechargeHeartWithAds");
    // The free refill gives as many hearts as the bought one, on top of those already held.
    EXPECT_EQ(free["Heart"], 2 * settings.HeartRechargeCount);
    EXPECT_TRUE(free["AdsTime"].contains("RechargeHeart"));
    // The clock has not moved since the free refill, so its cool-down is still running.
    EXPECT_EQ(Refusal("RechargeHeartWithAds"), GameError::ERR_NOT_AVAILABLE_YET);
    json ticket = Run("GetFreePVPTicket");
    // The free ticket call adds a single ticket, not the amount a purchase gives.
    EXPECT_EQ(ticket["Ticket"], settings.PVPTicketBuyRecharge + 1);
    EXPECT_TRUE(ticket["AdsTime"].contains("PVP"));
    // Starting the ticket's cool-down must keep the one already running for hearts, as both live
    // in the same record.
    EXPECT_TRUE(ticket["AdsTime"].contains("RechargeHeart"));
}

TEST_P(RefillBellPassTest, ABellChestOfCountTwoIsOwedTwiceAndOpenedTwice) {
    SetCurrency("HB", 100);
    json bought = Run("BuyBellItem", {{"storeID", 3}});
    // The item costs 40 bells: 100 - 40 = 60.
    EXPECT_EQ(bought["HonorBell"], 60);
    EXPECT_EQ(bought["BellItemBuyList"], json({{"3", 1}}));
    // The purchase counts as one in the buy list but owes two openings of chest 104, so the two
    // records must not be mixed up.
    EXPECT_EQ(bought["GetChest"], json({{"104", 2}}));
    EXPECT_EQ(UserData("BellItemBuyList"), json({{"3", 1}}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        json opened = Run("OpenChest", {{"chestId", 104}});
        EXPECT_TRUE(opened.contains("Chest"));
    }
    // Both owed openings are used, so a third finds nothing owed.
    EXPECT_EQ(Refusal("OpenChest", {{"chestId", 104}}), GameError::ERR_CHECK_CONDITION);
    // Bought up to the row's limit of three, then refused.
    SetCurrency("HB", 1000);
    // One was bought above; this is the second and the next line the third.
    Run("BuyBellItem", {{"storeID", 3}});
    EXPECT_EQ(Run("BuyBellItem", {{"storeID", 3}})["BellItemBuyList"], json({{"3", 3}}));
    EXPECT_EQ(Refusal("BuyBellItem", {{"storeID", 3}}), GameError::ERR_ALREADY_BUY);
    // Reaching the limit of item 3 does not block item 2, whose purchases are counted under its
    // own id.
    EXPECT_EQ(Run("BuyBellItem", {{"storeID", 2}})["GetGold"], 1000);
}

TEST_P(RefillBellPassTest, PassStepsAreTakenInOrderAndThePaidSideCatchesUp) {
    // Step 1: free 6 gems, paid chest 103; step 2: free a bead, paid card pieces.
    SetStep(1, 3);
    // Step 2 has its progress from the start, so taking step 1 is the one thing that makes it
    // available.
    SetStep(2, 2);
    json first = Run("GetShamanPassItem", {{"passId", 1}, {"isPass", false}});
    EXPECT_EQ(first["GetFreeCash"], 6);
    EXPECT_TRUE(first["ShamanPass"]["1"]["isNormalBuy"]);
    // The reply and the stored record must agree, or the step could be taken again after a new
    // login.
    EXPECT_EQ(UserData("ShamanPassInfo")["1"]["isNormalBuy"], true);
    // Step 2 is now current; its free side is ready.
    EXPECT_EQ(Run("GetShamanPassItem", {{"passId", 2}, {"isPass", false}})["GetBead"], 1);

    // With the pass, an earlier step's paid side can still be taken, and its chest is owed.
    SetStatistic("ShamanPass", 1);
    // Both free sides are taken by now, so step 1 lies behind the current step. The paid side is
    // refused ahead of that step but not behind it.
    json paid = Run("GetShamanPassItem", {{"passId", 1}, {"isPass", true}});
    EXPECT_EQ(paid["GetChest"], json({{"103", 1}}));
    EXPECT_TRUE(Run("OpenShamanPassChest", {{"chestId", 103}}).contains("Chest"));
    // The paid side owed one opening, which the call above used up.
    EXPECT_EQ(Refusal("OpenShamanPassChest", {{"chestId", 103}}), GameError::ERR_CHECK_CONDITION);
    EXPECT_EQ(Run("GetShamanPassItem", {{"passId", 2}, {"isPass", true}})["GetCards"], json({{"3000003", 3}}));
}

TEST_P(RefillBellPassTest, TheSeasonsEndIsServedAsTitleData) {
    json reply = Call(mPlayer, "GetTitleData", {{"Keys", {"ShamanPassInitTime"}}});
    // Stops the test here on a failed call, since the lookups below need a reply that carries
    // data.
    ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
    engine::DateTime end;
    // Checks that the served text can be read as a date, whatever date it is.
    EXPECT_TRUE(engine::DateTime::TryParse(reply["data"]["Data"]["ShamanPassInitTime"].get<std::string>(), end))
        << reply.dump();
}
