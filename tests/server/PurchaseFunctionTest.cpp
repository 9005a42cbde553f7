// Purchases on the backend: receipts checked, each paid transaction granted once, pending ones
// kept across restarts and mirrored for the game's resumption.
#include "BackendFixture.h"

#include "data/DataManager.h"
#include "server/PurchaseFunctions.h"
#include "server/PurchaseGoods.h"
#include "server/PurchaseReceipt.h"

namespace {

// Signs the receipts made here and is given to the server; both sides must use the same key or the
// receipts are refused.
constexpr const char* kKey = "test-receipt-key";

class PurchaseFunctionTest : public BackendFixture {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas/")
                        .ok);
    }
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be checked here before
        // the server is used.
        if (IsSkipped()) return;
        Register();
        mPlayer = Guest("device-1");
    }
    // Has to follow a Start before purchases can be called, as Restart does. A test may pass a key
    // other than the one that signs its receipts.
    void Register(std::string key = kKey) { server::RegisterPurchaseFunctions(*mServer, std::move(key)); }
    // Brings the server up again for the same player; a purchase it still knows afterwards was
    // kept by storage, not in memory.
    void Restart() {
        Start();
        Register();
    }

    // Sends a purchase for recording, the step before a grant call. An empty receipt is replaced
    // by a valid one signed for this transaction and product, so a test that wants a bad receipt
    // has to pass some text of its own.
    json Record(const Player& player, const std::string& product, int type, const std::string& transaction,
                std::string receipt = "") {
        if (receipt.empty()) receipt = server::PurchaseReceipt(kKey).Sign(transaction, product);
        return Cloud(player, "UpdatePurchaseProductData",
                     {{"id", product}, {"type", type}, {"transactionId", transaction}, {"receipt", receipt}});
    }
    // Checks that the call went through and unwraps the function's answer; it is null when there
    // is none, so the comparison in the test fails instead of this lookup throwing.
    static json Result(const json& reply) {
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply.value("/data/FunctionResult"_json_pointer, json());
    }
    // The error code inside the function's answer. A reply without one fails the test and yields
    // 0.
    static int RefusalCode(const json& reply) {
        json::json_pointer code("/data/FunctionResult/cloudScriptErrorCode");
        EXPECT_TRUE(reply.contains(code)) << reply.dump();
        return reply.contains(code) ? reply[code].get<int>() : 0;
    }
    // The player's "ProductData" as the game reads it at login, or none.
    std::optional<json> ProductData(const Player& player) {
        json reply = Call(player, "Combine", {{"PlayFabId", player.id}, {"InfoRequestParameters", {{"GetUserData", true}}}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        // Value holds JSON as text inside the JSON reply, so it is parsed a second time. A missing
        // entry means nothing is pending.
        json::json_pointer pointer("/data/InfoResultPayload/UserData/ProductData/Value");
        if (!reply.contains(pointer)) return std::nullopt;
        return json::parse(reply[pointer].get<std::string>());
    }

    Player mPlayer;
};
BACKEND_TEST_ON_BOTH_ENGINES(PurchaseFunctionTest);

TEST_P(PurchaseFunctionTest, APaidGemTransactionIsGrantedOnceWhateverIsSentAfterIt) {
    EXPECT_EQ(Result(Record(mPlayer, "gem_pack_02", 1, "T-1")), json::object());
    auto pending = ProductData(mPlayer);
    ASSERT_TRUE(pending);
    // Only the product and its kind are mirrored; the transaction id and the receipt are not.
    EXPECT_EQ(*pending, (json{{"id", "gem_pack_02"}, {"type", 1}}));

    // The pack's first purchase is doubled (its DoubleEventCount is 1).
    json granted = Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_02"}}));
    // 450 gems doubled for a first purchase; the new account held none, so what was granted equals
    // the balance.
    EXPECT_EQ(granted, (json{{"GetCash", 900}, {"PayCash", 900}}));
    EXPECT_FALSE(ProductData(mPlayer));

    // A new call, the same transaction recorded again, a resumed grant: nothing more.
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_02"}})),
              (json{{"GetCash", 0}, {"PayCash", 900}}));
    // The receipt is valid and the transaction is known as granted, so recording it again answers
    // normally but makes nothing pending.
    EXPECT_EQ(Result(Record(mPlayer, "gem_pack_02", 1, "T-1")), json::object());
    EXPECT_FALSE(ProductData(mPlayer));
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_02"}}))["GetCash"], 0);
}

TEST_P(PurchaseFunctionTest, AGrantWithoutARecordedTransactionGrantsNothing) {
    // A grant call with nothing pending is not an error: it answers with zeros, so a game that
    // resumes a purchase may call it without knowing whether one is owed.
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_06"}})),
              (json{{"GetCash", 0}, {"PayCash", 0}}));
    json package = Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_starter"}}));
    EXPECT_EQ(package["GetGold"], 0);
    EXPECT_EQ(package["Chests"], json::object());
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayShamanPass"))["ShamanPass"], 0);
}

TEST_P(PurchaseFunctionTest, RecordsThatDoNotCarryAValidReceiptAreRefused) {
    struct Case {
        const char* name;
        std::string product, transaction, receipt;
    };
    const std::string good = server::PurchaseReceipt(kKey).Sign("T-9", "gem_pack_06");
    // Each case departs from the good record in one respect. The first sends a dash because Record
    // would sign an empty receipt itself.
    const Case cases[] = {
        {"no receipt", "gem_pack_06", "T-9", "-"},
        {"receipt of another product", "gem_pack_01", "T-9", good},
        {"receipt of another transaction", "gem_pack_06", "T-10", good},
        {"receipt under another key", "gem_pack_06", "T-9", server::PurchaseReceipt("other").Sign("T-9", "gem_pack_06")},
        {"no transaction id", "gem_pack_06", "", good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefusalCode(Record(mPlayer, c.product, 1, c.transaction, c.receipt)), GameError::ERR_CHECK_CONDITION);
        EXPECT_FALSE(ProductData(mPlayer));
    }
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_06"}}))["GetCash"], 0);
}

TEST_P(PurchaseFunctionTest, WithoutAKeyEveryPurchaseIsRefused) {
    // A new start, as the server from SetUp already has the functions registered with kKey.
    Start();
    Register("");
    Player player = Guest("device-2");
    EXPECT_EQ(RefusalCode(Record(player, "gem_pack_01", 1, "T-1")), GameError::ERR_CHECK_CONDITION);
}

TEST_P(PurchaseFunctionTest, AnotherPlayersTransactionIsNotTakenOver) {
    ASSERT_EQ(Result(Record(mPlayer, "gem_pack_03", 1, "T-1")), json::object());
    Player other = Guest("device-2");
    // The receipt holds for transaction and product and names no player, so it is the earlier
    // record of T-1 that refuses the second player; the first keeps the claim and gets the 950.
    EXPECT_EQ(RefusalCode(Record(other, "gem_pack_03", 1, "T-1")), GameError::ERR_CHECK_CONDITION);
    EXPECT_EQ(Result(Cloud(other, "PurchasePayCash", {{"product_name", "gem_pack_03"}}))["GetCash"], 0);
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_03"}}))["GetCash"], 950);
}

TEST_P(PurchaseFunctionTest, APendingTransactionSurvivesARestartAndIsGrantedOnce) {
    ASSERT_EQ(Result(Record(mPlayer, "gem_pack_01", 1, "T-1")), json::object());
    Restart();
    auto pending = ProductData(mPlayer);
    ASSERT_TRUE(pending);
    EXPECT_EQ((*pending)["id"], "gem_pack_01");
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}))["GetCash"], 160);
    // The first restart shows that the pending transaction is stored, this one that its grant is:
    // if that were forgotten, T-1 would pay again.
    Restart();
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}))["GetCash"], 0);
}

TEST_P(PurchaseFunctionTest, TwoPendingTransactionsAreGrantedOldestFirstAndTheNextOneIsMirrored) {
    ASSERT_EQ(Result(Record(mPlayer, "gem_pack_01", 1, "T-1")), json::object());
    ASSERT_EQ(Result(Record(mPlayer, "package_starter", 2, "T-2")), json::object());
    // The mirror has room for one transaction and shows the oldest; once that is granted, the next
    // takes its place.
    EXPECT_EQ((*ProductData(mPlayer))["id"], "gem_pack_01");
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}))["GetCash"], 160);
    EXPECT_EQ(*ProductData(mPlayer), (json{{"id", "package_starter"}, {"type", 2}}));
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_starter"}}))["GetGold"], 5000);
    EXPECT_FALSE(ProductData(mPlayer));
}

TEST_P(PurchaseFunctionTest, APackageGrantsTheGoodsOfItsStoreRow) {
    ASSERT_EQ(Result(Record(mPlayer, "package_warrior", 2, "T-1")), json::object());
    json reply = Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_warrior"}}));
    // The account is new, so the balances equal what was granted. Chests and cards are keyed by id
    // as text, mapped to a count.
    EXPECT_EQ(reply["GetPayCash"], 600);
    EXPECT_EQ(reply["PayCash"], 600);
    EXPECT_EQ(reply["GetGold"], 10000);
    EXPECT_EQ(reply["Gold"], 10000);
    EXPECT_EQ(reply["Chests"], (json{{"106", 2}}));
    EXPECT_EQ(reply["GetCards"], (json{{"2000004", 10}}));
    EXPECT_EQ(reply["Cards"]["2000004"]["CardPiece"], 10);
    EXPECT_EQ(reply["Cards"]["2000004"]["Id"], 2000004);
    EXPECT_FALSE(reply.contains("SkinData"));
    json owed = Call(mPlayer, "Combine", {{"PlayFabId", mPlayer.id}, {"InfoRequestParameters", {{"GetUserData", true}}}});
    EXPECT_EQ(json::parse(owed["data"]["InfoResultPayload"]["UserData"]["PendingChests"]["Value"].get<std::string>()),
              (json{{"106", 2}}))
        << "the chests are owed until opened";

    ASSERT_EQ(Result(Record(mPlayer, "package_skin", 2, "T-2")), json::object());
    json skin = Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_skin"}}));
    EXPECT_TRUE(skin["SkinData"].contains("4"));
    // A running balance: 600 from the first package plus 800 from this one.
    EXPECT_EQ(skin["PayCash"], 1400);
}

TEST_P(PurchaseFunctionTest, EachPackageLeavesItsItemAndMarksTheOfferItSells) {
    struct Case {
        const char* product;
        const char* offerKey;   // null: no hidden offer
    };
    // The offer's key is not always the product's name, so each pair is spelled out.
    const Case cases[] = {
        {"Beginner Package", "BeginnerPackage"},
        {"Stage Fail Package", "Stage"},
        {"Reverse Fail Package", "Reverse"},
        {"Stage 2 Clear Package", "Stage 2 Clear Package"},
        {"Super Value Package 1", "Super Value Package 1"},
        {"package_starter", nullptr},
        {"Lobby Package", nullptr},
    };
    int transaction = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // A player per case, so one item in the inventory and one mark in HiddenStore can be
        // expected. The transaction ids have to differ as well, since an id belongs to the player
        // who recorded it first.
        Player player = Guest("device-offer-" + std::to_string(transaction));
        const std::string id = "T-" + std::to_string(++transaction);
        ASSERT_EQ(Result(Record(player, c.product, 2, id)), json::object());
        json reply = Result(Cloud(player, "PurchasePackages", {{"product_name", c.product}}));
        json inventory = Call(player, "GetInventory")["data"]["Inventory"];
        ASSERT_EQ(inventory.size(), 1u);
        EXPECT_EQ(inventory[0]["ItemId"], server::StoreRowOf(c.product)->InAppID.str());
        EXPECT_EQ(inventory[0]["DisplayName"], c.product);
        // Only the offer the package belongs to is marked: a fail package is never the beginner's.
        if (c.offerKey) {
            // Indexing a missing key of a JSON object that is not const adds a null, whose size is
            // 0, so a missing HiddenStore shows up as a failed count.
            EXPECT_EQ(reply["HiddenStore"].size(), 1u) << reply["HiddenStore"].dump();
            EXPECT_EQ(reply["HiddenStore"][c.offerKey]["IsBuy"], true);
        } else {
            EXPECT_FALSE(reply.contains("HiddenStore"));
        }
        EXPECT_FALSE(reply.contains("IsBuyDailyPayPackage"));
    }
}

TEST_P(PurchaseFunctionTest, TheDailyPackageIsMarkedBoughtForTheDayAndEveryPurchaseCountsTowardTheLimit) {
    ASSERT_EQ(Result(Record(mPlayer, "Daily Package", 2, "T-1")), json::object());
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "Daily Package"}}))["IsBuyDailyPayPackage"], 1);
    json data = Call(mPlayer, "Combine", {{"PlayFabId", mPlayer.id}, {"InfoRequestParameters", {{"GetUserData", true}}}});
    // User data is text, so the number 1 of the reply is stored as "1".
    EXPECT_EQ(data["data"]["InfoResultPayload"]["UserData"]["IsBuyDailyPayPackage"]["Value"], "1");

    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Result(Record(mPlayer, "package_warrior", 2, "W-" + std::to_string(i))), json::object());
        Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_warrior"}}));
    }
    const json inventory = Call(mPlayer, "GetInventory")["data"]["Inventory"];
    int warriors = 0;
    for (const json& item : inventory) warriors += item["DisplayName"] == "package_warrior";
    EXPECT_EQ(warriors, 3) << "the row's limit of three is reached";
}

TEST_P(PurchaseFunctionTest, TheTripleSpeedPackageIsKeptInTheInventory) {
    ASSERT_EQ(Result(Record(mPlayer, "x3 Speed Package", 3, "T-1")), json::object());
    Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "x3 Speed Package"}}));
    json inventory = Call(mPlayer, "GetInventory")["data"]["Inventory"];
    EXPECT_NE(inventory.dump().find(server::kTripleSpeedItem), std::string::npos) << inventory.dump();
}

TEST_P(PurchaseFunctionTest, TheKindOfAPurchaseIsTheProductsNeverTheOneSent) {
    // A gem receipt recorded as the pass's kind buys no pass: it stays a gem purchase.
    ASSERT_EQ(Result(Record(mPlayer, "gem_pack_01", 0, "T-1")), json::object());
    // Kind 0 was sent and kind 1 is kept, as the product has it. The pass call therefore finds
    // nothing of its kind and leaves the transaction to the gem call, which still pays 2 x 80.
    EXPECT_EQ(*ProductData(mPlayer), (json{{"id", "gem_pack_01"}, {"type", 1}}));
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayShamanPass"))["ShamanPass"], 0);
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}))["GetCash"], 160);
    // A hidden offer recorded as a gem purchase is still a hidden offer.
    ASSERT_EQ(Result(Record(mPlayer, "Stage Fail Package", 1, "T-2")), json::object());
    EXPECT_EQ((*ProductData(mPlayer))["type"], 3);
}

TEST_P(PurchaseFunctionTest, AProductNoRowSellsForMoneyIsRefused) {
    for (const char* product : {"made_up_product", "gold_pack_01", "FreeWoodPot"}) {
        SCOPED_TRACE(product);
        // These receipts are properly signed, so the refusal rests on the product alone. Kind 0 is
        // what the pass uses, which is why the pass call afterwards must grant nothing.
        EXPECT_EQ(RefusalCode(Record(mPlayer, product, 0, std::string("T-") + product)), GameError::ERR_CHECK_CONDITION);
        EXPECT_FALSE(ProductData(mPlayer));
    }
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayShamanPass"))["ShamanPass"], 0);
}

TEST_P(PurchaseFunctionTest, EachGrantCallGrantsOnlyProductsOfItsOwnKinds) {
    ASSERT_EQ(Result(Record(mPlayer, "package_starter", 2, "T-1")), json::object());
    ASSERT_EQ(Result(Record(mPlayer, "gem_pack_02", 1, "T-2")), json::object());
    struct Case {
        const char* function;
        const char* product;
    };
    // The first two name products that are pending but belong to the other call; the last two name
    // the pass and a product that doesn't exist. All four are refused rather than answered with
    // zeros, and a refusal must not use up a pending transaction.
    for (Case c : {Case{"PurchasePayCash", "package_starter"}, Case{"PurchasePackages", "gem_pack_02"},
                   Case{"PurchasePayCash", "shaman_pass"}, Case{"PurchasePackages", "made_up_product"}}) {
        SCOPED_TRACE(std::string(c.function) + " " + c.product);
        EXPECT_EQ(RefusalCode(Cloud(mPlayer, c.function, {{"product_name", c.product}})), GameError::ERR_CHECK_CONDITION);
    }
    // Both stay pending for their own calls.
    EXPECT_EQ((*ProductData(mPlayer))["id"], "package_starter");
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_starter"}}))["GetGold"], 5000);
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_02"}}))["GetCash"], 900);
}

TEST_P(PurchaseFunctionTest, TheSeasonPassIsGrantedForAPendingPassTransaction) {
    ASSERT_EQ(Result(Record(mPlayer, "shaman_pass", 0, "T-1")), json::object());
    // The pass call takes no product name; it finds the pending transaction by its kind.
    EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayShamanPass"))["ShamanPass"], 1);
    EXPECT_FALSE(ProductData(mPlayer));
}

}  // namespace

TEST_P(PurchaseFunctionTest, AGemPackIsDoubledWhileThePlayerHoldsFewerOfItsItemsThanItsDoubleCount) {
    struct Case {
        const char* product;
        int gems;   // granted by this purchase
    };
    // gem_pack_01 doubles once (DoubleEventCount 1, 80 gems); gem_pack_03 never (0, 950 gems).
    const Case cases[] = {{"gem_pack_01", 160}, {"gem_pack_01", 80}, {"gem_pack_03", 950}, {"gem_pack_01", 80}};
    int transaction = 0;
    // The player's items of the product are counted before each grant: 0 < 1 doubles 80 to 160, 1
    // < 1 does not, so 80; for gem_pack_03 0 < 0 fails, so 950. The last row finds two gem_pack_01
    // items and pays 80 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        std::string id = "T-" + std::to_string(++transaction);
        ASSERT_EQ(Result(Record(mPlayer, c.product, 1, id)), json::object());
        EXPECT_EQ(Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", c.product}}))["GetCash"], c.gems);
    }
    json inventory = Call(mPlayer, "GetInventory")["data"]["Inventory"];
    int packs = 0;
    for (const auto& item : inventory)
        if (item["DisplayName"] == "gem_pack_01") {
            EXPECT_EQ(item["ItemId"], "gem_pack_01") << "the item id is the row's in-app id";
            ++packs;
        }
    // The purchases that were not doubled leave an item too, or the next count would come out too
    // low.
    EXPECT_EQ(packs, 3);
}

TEST_P(PurchaseFunctionTest, EachGrantedPaidTransactionAddsItsPriceToTheMoneySpent) {
    // Reads the stored sum as text. The placeholder tells a sum that was never written from one
    // that is zero.
    auto accrued = [&] {
        json reply = Call(mPlayer, "Combine", {{"PlayFabId", mPlayer.id}, {"InfoRequestParameters", {{"GetUserData", true}}}});
        json::json_pointer pointer("/data/InfoResultPayload/UserData/AccruePay/Value");
        return reply.contains(pointer) ? reply[pointer].get<std::string>() : std::string("<none>");
    };
    ASSERT_EQ(Result(Record(mPlayer, "gem_pack_01", 1, "T-1")), json::object());
    EXPECT_EQ(accrued(), "<none>") << "recorded, not yet granted";
    Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}));
    EXPECT_EQ(accrued(), "0.99");
    Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}));   // nothing pending
    EXPECT_EQ(accrued(), "0.99");
    ASSERT_EQ(Result(Record(mPlayer, "package_starter", 2, "T-2")), json::object());
    Result(Cloud(mPlayer, "PurchasePackages", {{"product_name", "package_starter"}}));
    EXPECT_EQ(accrued(), "5.98");
    // i runs from 3 to 102, so the ids continue after T-2 and 100 purchases of 0.99 bring 5.98 to
    // 104.98. 0.99 has no exact binary fraction, so errors that piled up over the additions could
    // show here.
    for (int i = 3; i < 103; ++i) {   // a hundred more small purchases add up to the cent
        std::string id = "T-" + std::to_string(i);
        ASSERT_EQ(Result(Record(mPlayer, "gem_pack_01", 1, id)), json::object());
        Result(Cloud(mPlayer, "PurchasePayCash", {{"product_name", "gem_pack_01"}}));
    }
    EXPECT_EQ(accrued(), "104.98");
}
