// The store's calls over the sample tables: pots after a video, chests for gems, the free chest,
// the daily summon, gold, free gems and the accrued-payment tiers. Every refusal leaves the
// player's records as they were.
#include <functional>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"
#include "server/CardPool.h"
#include "server/Clock.h"

namespace {

// Runs the store's cloud calls for a player whose records the test has just written, then compares
// each reply with the records read back. SetCurrency, Store and SetUserData arrange the state, Run
// returns the reply of a call and Refusal the error code it was answered with. Expected cool-down
// ends are computed from mClock after the call and compared as exact strings, so the clock must
// stand still between a call and its check; tests move it with Advance. The helpers here work on
// two records: AdsTime, with one end time for each key, and DailySummon, with the day's cards and
// free chest.
class StoreFunctionTest : public GameFunctionFixture {
protected:
    // A cool-down of `key` that ends `seconds` from now (negative: ended).
    void CoolDown(const std::string& key, int64_t seconds) {
        // The record is read, changed and stored whole, so cool-downs under other keys survive.
        json ads = UserData("AdsTime");
        // A keyed write on a JSON value such as a string or number would throw, so anything that
        // is not an object is replaced by an empty one first.
        if (!ads.is_object()) ads = json::object();
        ads[key] = server::FormatIsoUtc(mClock->NowSeconds() + seconds);
        Store("AdsTime", ads);
    }
    // Gives an empty string when the key is missing. The record itself must already be an object,
    // because value() throws on any other JSON type.
    std::string CoolDownEnd(const std::string& key) { return UserData("AdsTime").value(key, std::string()); }
    std::string InSeconds(int64_t seconds) { return server::FormatIsoUtc(mClock->NowSeconds() + seconds); }
    // Today's daily summon offer (the inner record).
    json Summon() { return UserData("DailySummon")["DailySummon"]; }
    // Puts back the outer DailySummon key that Summon() strips, so a record read there can be
    // changed and stored again in the shape the calls read.
    void SetSummon(const json& summon) { Store("DailySummon", {{"DailySummon", summon}}); }
};
BACKEND_TEST_ON_BOTH_ENGINES(StoreFunctionTest);

// One row of the refusal table. setUp runs after the loop's common reset and before the snapshot,
// so it may override the reset and its own writes do not count as a change made by the call.
struct Refused {
    const char* what;
    const char* function;
    nlohmann::json body;
    std::function<void()> setUp;   // may be empty
    int code;
};

}  // namespace

// Every row starts from the same wallet, summon offer, cool-downs and claimed tiers. AccruePay is
// not part of that reset, so a row whose outcome depends on the total has to store it in its own
// setUp.
TEST_P(StoreFunctionTest, EachRefusalAnswersItsCodeAndWritesNothing) {
    // Both gem balances are lowered because a price may be paid from the two together: 10 + 10 =
    // 20 gems, far below the 300 of row 21.
    auto shortOfGems = [this] {
        SetCurrency("FC", 10);
        SetCurrency("PC", 10);
    };
    // Read once before the table is built. The loop stores it again for each row, and the setUp
    // lambdas change copies of it.
    json summon = Summon();
    const std::string offered = summon["cards"].begin().value()["id"].dump();
    // Taken from the offer itself, so the rows for a bought card and for too little gold get past
    // the check that the card is offered and reach the refusal they are about.
    const int offeredId = summon["cards"].begin().value()["id"];
    const Refused cases[] = {
        {"pot without a store id", "OpenAdsChest", {{"type", 0}}, {}, GameError::ERR_CHECK_CONDITION},
        {"pot id as text", "OpenAdsChest", {{"storeId", "11"}, {"type", 0}}, {}, GameError::ERR_CHECK_CONDITION},
        {"pot of an unknown row", "OpenAdsChest", {{"storeId", 999}, {"type", 0}}, {}, GameError::ERR_CHECK_CONDITION},
        {"pot on a charge-chest row", "OpenAdsChest", {{"storeId", 21}, {"type", 0}}, {}, GameError::ERR_CHECK_CONDITION},
        {"bronze pot with the gold video", "OpenAdsChest", {{"storeId", 11}, {"type", 2}}, {},
         GameError::ERR_CHECK_CONDITION},
        {"gold pot with the bronze video", "OpenAdsChest", {{"storeId", 13}, {"type", 0}}, {},
         GameError::ERR_CHECK_CONDITION},
        {"silver pot cooling down", "OpenAdsChest", {{"storeId", 12}, {"type", 1}},
         [this] { CoolDown("SilverPot", 60); }, GameError::ERR_NOT_AVAILABLE_YET},
        {"charge chest without an id", "OpenChargeChest", json::object(), {}, GameError::ERR_CHECK_CONDITION},
        {"charge chest on a video row (no price)", "OpenChargeChest", {{"storeId", 11}}, {},
         GameError::ERR_CHECK_CONDITION},
        {"charge chest on a gold row", "OpenChargeChest", {{"storeId", 41}}, {}, GameError::ERR_CHECK_CONDITION},
        {"charge chest short of gems", "OpenChargeChest", {{"storeId", 21}}, shortOfGems, GameError::ERR_NOT_ENOUGH_GEM},
        {"free chest taken", "OpenFreeChest", json::object(),
         [&] {
             // A copy, since the captured summon must stay as it was for the rows that follow.
             json taken = summon;
             // The binding refers into the copy, so the assignment marks the chest as taken there.
             // Marking every entry avoids having to know which chest today's offer holds.
             for (auto& [id, flag] : taken["freeChest"].items()) flag = true;
             SetSummon(taken);
         },
         GameError::ERR_ALREADY_BUY},
        {"no free chest today", "OpenFreeChest", json::object(),
         [&] {
             // An empty offer differs from a taken one: nothing to open answers
             // ERR_CHECK_CONDITION, an opened chest ERR_ALREADY_BUY.
             json none = summon;
             none["freeChest"] = json::object();
             SetSummon(none);
         },
         GameError::ERR_CHECK_CONDITION},
        {"summon without a card", "BuyDailySummon", json::object(), {}, GameError::ERR_CHECK_CONDITION},
        {"summon of a card not offered", "BuyDailySummon", {{"cardId", 1}}, {}, GameError::ERR_CHECK_CONDITION},
        {"summon of a card bought", "BuyDailySummon", {{"cardId", offeredId}},
         [&] {
             json bought = summon;
             // The first slot is also where offeredId came from, so the call asks for exactly the
             // card marked here.
             bought["cards"].begin().value()["isBuy"] = true;
             SetSummon(bought);
         },
         GameError::ERR_ALREADY_BUY},
        {"summon short of gold", "BuyDailySummon", {{"cardId", offeredId}}, [this] { SetCurrency("GO", 0); },
         GameError::ERR_NOT_ENOUGH_GOLD},
        {"summon refresh cooling down", "UpdateDailySummonForAds", json::object(),
         [this] { CoolDown("DailySummonInit", 1); }, GameError::ERR_NOT_AVAILABLE_YET},
        {"free gems cooling down", "GetFreeGemWithAds", json::object(), [this] { CoolDown("FreeGem", 3600); },
         GameError::ERR_NOT_AVAILABLE_YET},
        {"gold without an id", "BuyGold", json::object(), {}, GameError::ERR_CHECK_CONDITION},
        {"gold on a gem-pack row", "BuyGold", {{"storeId", 31}}, {}, GameError::ERR_CHECK_CONDITION},
        {"gold short of gems", "BuyGold", {{"storeId", 43}}, shortOfGems, GameError::ERR_NOT_ENOUGH_GEM},
        {"tier without an id", "GetAccruePayItem", json::object(), {}, GameError::ERR_CHECK_CONDITION},
        {"tier id as text", "GetAccruePayItem", {{"accrueId", "1"}}, [this] { Store("AccruePay", 500); },
         GameError::ERR_CHECK_CONDITION},
        {"unknown tier", "GetAccruePayItem", {{"accrueId", 99}}, [this] { Store("AccruePay", 500); },
         GameError::ERR_CHECK_CONDITION},
        {"tier not reached", "GetAccruePayItem", {{"accrueId", 2}}, [this] { SetUserData("AccruePay", "19.99"); },
         GameError::ERR_CHECK_CONDITION},
        {"unreadable total", "GetAccruePayItem", {{"accrueId", 1}}, [this] { SetUserData("AccruePay", "lots"); },
         GameError::ERR_CHECK_CONDITION},
        {"tier taken", "GetAccruePayItem", {{"accrueId", 1}},
         [this] {
             // A total of 5 just meets the condition of tier 1, so the refusal comes from the
             // claimed flag and not from the total.
             Store("AccruePay", 5);
             Store("AccrueGetData", {{"1", true}});
         },
         GameError::ERR_ALREADY_BUY},
    };
    ASSERT_NE(offered, "null");
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // Gold and gems are plentiful by default, so a shortage comes from a row's own setUp and
        // cannot hide the refusal another row expects.
        SetCurrency("GO", 100000);
        SetCurrency("FC", 5000);
        SetCurrency("PC", 0);
        SetSummon(summon);
        // Clears what earlier rows left behind, such as the SilverPot cool-down, which would
        // otherwise carry over into later rows.
        Store("AdsTime", json::object());
        Store("AccrueGetData", json::object());
        // Has to come after the reset, which would overwrite it. Calling an empty std::function
        // throws, hence the test before the call.
        if (c.setUp) c.setUp();
        // Taken after setUp and right before the call, so a difference found below was made by the
        // refused call.
        const json before = Snapshot();
        EXPECT_EQ(Refusal(c.function, c.body), c.code);
        EXPECT_EQ(Snapshot(), before);
    }
}

// The clock stands still through the loop, so the silver and gold pots open while the bronze one
// is cooling down. That shows each key is checked on its own.
TEST_P(StoreFunctionTest, APotOpensAfterItsVideoAndCoolsDownUnderItsOwnKey) {
    struct Pot {
        int storeId, type, chestId;
        const char* key;
        int64_t coolDown;
    };
    // Cool-downs are in seconds: one hour for bronze, two for silver, and for gold the GoldAdsTime
    // setting, counted in hours.
    const Pot pots[] = {{11, 0, 103, "BronzePot", 3600},
                        {12, 1, 104, "SilverPot", 2 * 3600},
                        {13, 2, 105, "GoldPot", int64_t{DataManager::GameSettings().GoldAdsTime} * 3600}};
    for (const Pot& pot : pots) {
        SCOPED_TRACE(pot.key);
        json reply = Run("OpenAdsChest", {{"storeId", pot.storeId}, {"type", pot.type}});
        ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
        EXPECT_EQ(reply["Chest"]["Id"], pot.chestId);
        // Gold in the reply is the player's balance after the chest, not the amount the chest
        // gave.
        EXPECT_EQ(reply["Chest"]["Gold"], Currency("GO"));
        EXPECT_EQ(reply["AdsTime"][pot.key], InSeconds(pot.coolDown));
        EXPECT_EQ(CoolDownEnd(pot.key), InSeconds(pot.coolDown));
        EXPECT_TRUE(reply.contains("DailyQuest") && reply.contains("Achievement"));
        // The same request is refused straight away, by the cool-down that the first one stored.
        EXPECT_EQ(Refusal("OpenAdsChest", {{"storeId", pot.storeId}, {"type", pot.type}}),
                  GameError::ERR_NOT_AVAILABLE_YET);
    }
    // Lands exactly on the end of the bronze cool-down, which already counts as over. Silver was
    // given 7200 seconds and still has 3600 to go.
    mClock->Advance(std::chrono::seconds(3600));
    EXPECT_EQ(GameErrorOf(Run("OpenAdsChest", {{"storeId", 11}, {"type", 0}})), 0) << "the bronze cool-down is over";
    EXPECT_EQ(Refusal("OpenAdsChest", {{"storeId", 12}, {"type", 1}}), GameError::ERR_NOT_AVAILABLE_YET);
}

// Works through one purchase: of the 300 gems, 100 come from the free balance, which is then
// empty, and 200 from the paid one, leaving 500 - 200 = 300. The chest's own 20 gems are then
// added to the free balance, 0 + 20 = 20.
TEST_P(StoreFunctionTest, AChargeChestCostsItsPriceFreeGemsFirstAndAnswersTheTotalsAfterItsChest) {
    SetCurrency("FC", 100);
    SetCurrency("PC", 500);
    json reply = Run("OpenChargeChest", {{"storeId", 21}});   // 300 gems, chest 106 with 20 gems
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Chest"]["Id"], 106);
    // GetFreeCash is what the chest gave, while FreeCash is the balance afterwards. They are equal
    // here because the price used up the free gems first.
    EXPECT_EQ(reply["Chest"]["GetFreeCash"], 20);
    EXPECT_EQ(reply["FreeCash"], 20);
    EXPECT_EQ(reply["PayCash"], 300);
    EXPECT_EQ(Currency("FC"), 20);
    EXPECT_EQ(Currency("PC"), 300);
    // Read after the call, so the loop compares each drawn card in the reply with what was really
    // stored.
    json cards = UserData("CardData");
    for (const auto& [id, pieces] : reply["Chest"]["GetCards"].items())
        EXPECT_EQ(cards[id], reply["Chest"]["Cards"][id]) << "the answer's card record is the stored one";
}

TEST_P(StoreFunctionTest, TheFreeChestOpensOnceADay) {
    auto free = Summon()["freeChest"];
    ASSERT_EQ(free.size(), 1u);
    // The offer is keyed by chest id as text. The reply carries the id as a number, whose dump()
    // has no quotes and can therefore be compared with the key.
    const std::string chestId = free.begin().key();
    json reply = Run("OpenFreeChest");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Chest"]["Id"].dump(), chestId);
    EXPECT_EQ(reply["DailySummon"]["freeChest"][chestId], true);
    EXPECT_EQ(Summon()["freeChest"][chestId], true);
    EXPECT_EQ(Refusal("OpenFreeChest"), GameError::ERR_ALREADY_BUY);
    // A full day passes and UpdateInit runs before the chest is asked for again.
    mClock->Advance(std::chrono::seconds(kDay));
    Run("UpdateInit");
    EXPECT_EQ(GameErrorOf(Run("OpenFreeChest")), 0) << "a new day, a new free chest";
}

TEST_P(StoreFunctionTest, ASummonedCardCostsItsPiecesTimesItsGradesPriceOnce) {
    const json summon = Summon();
    const json offer = summon["cards"].begin().value();
    const int cardId = offer["id"], pieces = offer["count"];
    const GradeType grade = server::GradeOfCard(cardId).value();
    const GameSettingProto& settings = DataManager::GameSettings();
    // A grade that is not Normal, Rare or Unique is priced as Legend.
    const int perPiece = grade == GradeType::Normal   ? settings.NormalCardPrice
                         : grade == GradeType::Rare   ? settings.RareCardPrice
                         : grade == GradeType::Unique ? settings.UniqueCardPrice
                                                      : settings.LegendCardPrice;
    const int price = pieces * perPiece;
    // With the exact price in the wallet, charging too much would be refused and charging too
    // little would leave gold over, so the zero balance below proves the price.
    SetCurrency("GO", price);   // exactly enough
    // Pieces held before the purchase; a card the player does not own yet has no record and counts
    // as 0.
    const int owned = UserData("CardData").contains(std::to_string(cardId))
                          ? UserData("CardData")[std::to_string(cardId)]["CardPiece"].get<int>()
                          : 0;
    json reply = Run("BuyDailySummon", {{"cardId", cardId}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Gold"], 0);
    EXPECT_EQ(Currency("GO"), 0);
    EXPECT_EQ(reply["Card"][std::to_string(cardId)]["CardPiece"], owned + pieces);
    EXPECT_EQ(UserData("CardData")[std::to_string(cardId)], reply["Card"][std::to_string(cardId)]);
    EXPECT_EQ(reply["DailySummon"]["cards"][summon["cards"].begin().key()]["isBuy"], true);
    EXPECT_TRUE(reply.contains("DailyQuest"));
    // The gold is filled up again so that the second try fails because the card was bought, not
    // with ERR_NOT_ENOUGH_GOLD.
    SetCurrency("GO", price);
    EXPECT_EQ(Refusal("BuyDailySummon", {{"cardId", cardId}}), GameError::ERR_ALREADY_BUY);
}

// The free chest is opened first so that its flag is set when the refresh runs; a refresh that
// rebuilt the whole offer would lose the flag and fail the comparison.
TEST_P(StoreFunctionTest, TheSummonRefreshRenewsTheCardsAndKeepsTheFreeChestTaken) {
    ASSERT_EQ(GameErrorOf(Run("OpenFreeChest")), 0);
    const json before = Summon();
    json reply = Run("UpdateDailySummonForAds");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["DailySummon"]["freeChest"], before["freeChest"]);
    EXPECT_EQ(reply["DailySummon"], Summon());
    EXPECT_EQ(reply["DailySummon"]["cards"].size(), before["cards"].size());
    for (const auto& [slot, card] : reply["DailySummon"]["cards"].items()) EXPECT_EQ(card["isBuy"], false);
    // Four hours, under the same DailySummonInit key that the refusal table uses to block this
    // call.
    EXPECT_EQ(reply["AdsTime"]["DailySummonInit"], InSeconds(4 * 3600));
    EXPECT_EQ(Refusal("UpdateDailySummonForAds"), GameError::ERR_NOT_AVAILABLE_YET);
}

TEST_P(StoreFunctionTest, FreeGemsAndGoldFollowTheConfigAndTheGoldRow) {
    const int64_t gems = Currency("FC");
    json free = Run("GetFreeGemWithAds");
    ASSERT_EQ(GameErrorOf(free), 0) << free.dump();
    EXPECT_EQ(free["GetFreeCash"], 20);
    EXPECT_EQ(free["FreeCash"], gems + 20);
    EXPECT_EQ(free["AdsTime"]["FreeGem"], InSeconds(8 * 3600));

    // Neither balance covers the 50 gems alone: 40 free gems go first, then 10 of the 20 paid
    // ones, leaving 0 and 10.
    SetCurrency("FC", 40);
    SetCurrency("PC", 20);
    const int64_t gold = Currency("GO");
    json bought = Run("BuyGold", {{"storeId", 41}});   // 50 gems for 1000 gold
    ASSERT_EQ(GameErrorOf(bought), 0) << bought.dump();
    EXPECT_EQ(bought["FreeCash"], 0);
    EXPECT_EQ(bought["PayCash"], 10);
    EXPECT_EQ(bought["GetGold"], 1000);
    EXPECT_EQ(bought["Gold"], gold + 1000);
    EXPECT_TRUE(bought.contains("Achievement"));
}

TEST_P(StoreFunctionTest, ATierIsClaimedOnceAtItsConditionAndItsChestsAreOwed) {
    // Written as raw text, in the form the total takes in the refusal table's 19.99 row.
    SetUserData("AccruePay", "50");   // tiers 1 (5), 2 (20) and 3 (50) are reached
    const int64_t gems = Currency("FC"), hearts = Currency("HE");
    json first = Run("GetAccruePayItem", {{"accrueId", 1}});   // 100 gems, 2000 gold, 10 hearts
    ASSERT_EQ(GameErrorOf(first), 0) << first.dump();
    EXPECT_EQ(first["GetFreeCash"], 100);
    EXPECT_EQ(first["FreeCash"], gems + 100);
    EXPECT_EQ(first["GetHeart"], 10);
    EXPECT_EQ(first["Heart"], hearts + 10);
    // The outer parentheses keep the macro from splitting the braced value at its comma.
    EXPECT_EQ(first["AccrueGetData"], (json{{"1", true}}));
    EXPECT_EQ(first["Chests"], json::object());

    // Tier 2 is still unclaimed here, so tiers need not be taken in order.
    json third = Run("GetAccruePayItem", {{"accrueId", 3}});   // chest 106, 10 pieces of 2000004
    ASSERT_EQ(GameErrorOf(third), 0) << third.dump();
    EXPECT_EQ(third["Chests"], (json{{"106", 1}}));
    EXPECT_EQ(third["GetCards"], (json{{"2000004", 10}}));
    EXPECT_EQ(third["Cards"]["2000004"], UserData("CardData")["2000004"]);
    EXPECT_EQ(third["AccrueGetData"], (json{{"1", true}, {"3", true}}));
    // Claiming does not open the chest. It adds one to a count kept by chest id, and
    // OpenPackageChest uses that up, so the second opening is refused.
    EXPECT_EQ(UserData("PendingChests").value("106", 0), 1);
    EXPECT_EQ(GameErrorOf(Run("OpenPackageChest", {{"chestId", 106}})), 0);
    EXPECT_EQ(Refusal("OpenPackageChest", {{"chestId", 106}}), GameError::ERR_CHECK_CONDITION) << "owed once";

    EXPECT_EQ(Refusal("GetAccruePayItem", {{"accrueId", 3}}), GameError::ERR_ALREADY_BUY);
    // A total of 50 reaches tiers 1 to 3, so tier 4 is refused for its condition and not as
    // already claimed.
    EXPECT_EQ(Refusal("GetAccruePayItem", {{"accrueId", 4}}), GameError::ERR_CHECK_CONDITION);
}

// Both requests carry the same call id, which is what marks the second as a repeat. Running it
// again would charge the gems or be refused, and either would show in the comparisons.
TEST_P(StoreFunctionTest, ACallSentAgainIsAnsweredOnceFromTheReplyCache) {
    SetCurrency("FC", 300);
    json first = Result(Cloud(mPlayer, "OpenChargeChest", {{"storeId", 21}}, "same-call"));
    json again = Result(Cloud(mPlayer, "OpenChargeChest", {{"storeId", 21}}, "same-call"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(Currency("FC"), first["FreeCash"]) << "charged once";
}
