// Real-money purchases end to end: recorded and granted on the backend, announced on the bus,
// and only then confirmed to the store; a purchase cut off before its grant is granted once at
// the next start.
#include "PurchaseFlowFixture.h"

#include "backend/AttributionService.h"

namespace {

class IAPManagerTest : public PurchaseFlowTest {
protected:
    // Event names in the order in which they were logged. Lines without an "event" key are passed
    // over, so other records in the same file do not disturb the comparisons.
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> names;
        for (const auto& line : LogLines(AttributionService::kLogFile))
            if (line.contains("event")) names.push_back(line["event"]);
        return names;
    }
};

TEST_F(IAPManagerTest, TheProductSetHoldsTheStoreRowsSoldForMoney) {
    auto products = IAPManager::ProductSet();
    // The pointer it returns leads into products, which outlives every use below. An id that is
    // not in the set gives null, and the checks for absent products rely on that.
    auto find = [&](const std::string& id) -> const ProductDefinition* {
        for (const auto& product : products)
            if (product.id == id) return &product;
        return nullptr;
    };
    ASSERT_TRUE(find("gem_pack_01"));
    EXPECT_EQ(find("gem_pack_01")->storeIds.at("GooglePlay"), "gem_pack_01");
    ASSERT_TRUE(find("x3 Speed Package"));
    EXPECT_EQ(find("x3 Speed Package")->type, ProductType::NonConsumable);
    // These two ids must stay out of the set, since it is meant for products paid with real money.
    EXPECT_FALSE(find("AdsBronzePot"));
    EXPECT_FALSE(find("gold_pack_01"));
    EXPECT_TRUE(find("shaman_pass"));   // the pass, sold without a store row
}

TEST_F(IAPManagerTest, APaidGemPurchaseIsGrantedAnnouncedAndOnlyThenConfirmed) {
    SetUpModel();
    InitializePurchasing();
    ASSERT_TRUE(mIap->IsInit());

    // At the event the backend has granted the gems and the store still holds the purchase.
    int64_t paidAtEvent = -1;
    size_t pendingAtEvent = 0;
    // Registered at first priority to read both values while the event is being raised; reading
    // them after the frames would only show the final state. The handler holds references to
    // locals, so the event must not be raised once this test has returned.
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::PURCHASE_GEM, EventManager::EVENT_FIRST_PRIORITY,
                                         [&](const EventPtr&) {
                                             paidAtEvent = BackendCurrency("PC");
                                             pendingAtEvent = StorePending();
                                         });
    mIap->Purchase("gem_pack_02", PurchaseType::Gem);
    EXPECT_TRUE(mUi->blocking);
    Frames(6);

    // The order matters: the purchase is recorded on the backend first and granted second, so a
    // stop between the two leaves a record to resume from.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"UpdatePurchaseProductData", "PurchasePayCash"}));
    ASSERT_EQ(RaisedNames(), std::vector<std::string>{"PURCHASE_GEM"});
    auto product = std::any_cast<std::shared_ptr<PurchaseProduct>>(mRaised[0].arg2);
    EXPECT_EQ(product->definition.id, "gem_pack_02");
    EXPECT_EQ(paidAtEvent, 900);   // 450 doubled: the pack's first purchase
    EXPECT_EQ(pendingAtEvent, 1u);
    EXPECT_EQ(StorePending(), 0u);
    EXPECT_EQ(mModel->Currency.PayCash, 900);
    EXPECT_FALSE(mUi->blocking);
    // The pending record is gone once the grant is through; left in place, it would make the next
    // start ask for the same purchase again.
    EXPECT_FALSE(BackendUserData("ProductData"));
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"buy_upper_2500", "buy_item_gem_pack_02"}));
}

TEST_F(IAPManagerTest, APurchaseStoppedBeforeItsGrantIsGrantedOnceAtTheNextStart) {
    SetUpModel();
    InitializePurchasing();
    // The grant call still shows up in Sent(), but the backend balance stays 0 and the store keeps
    // its purchase, which is the state of a game stopped halfway.
    mTransport->cut = {"PurchasePayCash"};
    mIap->Purchase("gem_pack_02", PurchaseType::Gem);
    Frames(6);
    ASSERT_EQ(Sent(), (std::vector<std::string>{"UpdatePurchaseProductData", "PurchasePayCash"}));
    EXPECT_TRUE(mRaised.empty());
    EXPECT_EQ(StorePending(), 1u);
    EXPECT_EQ(BackendCurrency("PC"), 0);

    StopGame();
    OpenBackend();
    StartGame();
    SetUpModel();  // resumes from the backend's pending record
    // Run before InitializePurchasing so that both recovery paths are exercised: first the
    // backend's record, then the purchase still pending in the store. Either one alone would not
    // show that a double request is granted once.
    auto resumed = mModel->CoroutineRemainPurchase();
    ASSERT_TRUE(resumed);
    Frames(3);
    EXPECT_TRUE(resumed->IsDone());
    InitializePurchasing();  // the store hands the unconfirmed purchase over again
    Frames(6);

    EXPECT_EQ(BackendCurrency("PC"), 900);   // 450 doubled: the pack's first purchase
    EXPECT_EQ(mModel->Currency.PayCash, 900);
    EXPECT_EQ(StorePending(), 0u);
    // One event for the two requests, so listeners do not handle the same purchase twice.
    EXPECT_EQ(RaisedNames(), std::vector<std::string>{"PURCHASE_GEM"});
    // Both the resumption and the handed-over purchase asked; the backend granted once.
    EXPECT_EQ(std::count(Sent().begin(), Sent().end(), "PurchasePayCash"), 2);

    // Yet another start finds nothing left to do.
    StopGame();
    StartGame();
    SetUpModel();
    // No coroutine at all is returned when the backend holds no pending record, so callers have to
    // test the result before using it.
    EXPECT_FALSE(mModel->CoroutineRemainPurchase());
    InitializePurchasing();
    Frames(6);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(IAPManagerTest, AFailedGrantLeavesThePurchasePendingForTheNextStart) {
    SetUpModel();
    InitializePurchasing();
    // Read before the purchase because the check at the end is relative: the package must add
    // exactly 10 to whatever the account started with.
    int64_t hearts = BackendCurrency("HE");
    // Takes the place of the real package function, so the request reaches the backend and is
    // turned down there, unlike a call cut off on its way.
    mBackend->RegisterCloudFunction("PurchasePackages", [](server::CloudContext&, const json&) {
        return server::CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    });
    mIap->Purchase("Stage Fail Package", PurchaseType::HiddenStore);
    Frames(6);
    EXPECT_TRUE(mRaised.empty());
    EXPECT_EQ(StorePending(), 1u);
    // The failure path must also lift the block that Purchase put on the screen, or the player
    // would be stuck behind it.
    EXPECT_FALSE(mUi->blocking);

    EXPECT_EQ(mUi->popups.size(), 1u);

    StopGame();
    // Puts the real functions back on the same backend before the next start, so the purchase the
    // store still holds can now be granted.
    server::RegisterPurchaseFunctions(*mBackend, kKey);
    StartGame();
    SetUpModel();
    InitializePurchasing();
    Frames(6);
    EXPECT_EQ(RaisedNames(), std::vector<std::string>{"PURCHASE_HIDDEN_STORE"});
    EXPECT_EQ(StorePending(), 0u);
    EXPECT_EQ(BackendCurrency("PC"), 50);
    EXPECT_EQ(BackendCurrency("HE"), hearts + 10);
    // 0.99 is below the high-value mark.
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"buy_item_Stage Fail Package"}));
}

TEST_F(IAPManagerTest, EachKindRaisesItsEvent) {
    struct Case {
        const char* product;
        PurchaseType type;
        const char* event;
    };
    SetUpModel();
    InitializePurchasing();
    for (const Case& c : {Case{"gem_pack_01", PurchaseType::Gem, "PURCHASE_GEM"},
                          Case{"package_starter", PurchaseType::Package, "PURCHASE_PACKAGES"},
                          Case{"Beginner Package", PurchaseType::HiddenStore, "PURCHASE_HIDDEN_STORE"},
                          Case{"shaman_pass", PurchaseType::ShamanPass, "PURCHASE_SHAMAN_PASS"}}) {
        SCOPED_TRACE(c.product);
        // Events pile up over the loop, so the list is emptied before each purchase and must then
        // hold that kind's event alone.
        mRaised.clear();
        mIap->Purchase(c.product, c.type);
        Frames(6);
        EXPECT_EQ(RaisedNames(), std::vector<std::string>{c.event});
    }
    // Balances are not reset between the rounds, so this is the sum that all four purchases leave
    // behind.
    EXPECT_EQ(BackendCurrency("GO"), 5000 + 3000);
    EXPECT_TRUE(mModel->HasShamanPass);
    EXPECT_EQ(StorePending(), 0u);
}

TEST_F(IAPManagerTest, AKindOutsideTheFourRaisesNoEventAndIsStillConfirmed) {
    SetUpModel();
    InitializePurchasing();
    // A value that none of the four kinds has. It must not block the confirmation, since a
    // purchase left pending would be handed over again at every start.
    mIap->Purchase("gem_pack_01", static_cast<PurchaseType>(7));
    Frames(6);
    EXPECT_TRUE(mRaised.empty());
    EXPECT_EQ(StorePending(), 0u);
}

TEST_F(IAPManagerTest, ACancelledPurchaseShowsItsReasonAndSendsNothing) {
    StopGame();
    // Changed while the game is stopped, so that the run started next gets the cancelling outcome.
    // The model is not set up, as a cancelled purchase never reaches the backend.
    mOutcome = PurchaseOutcome::Cancelled;
    StartGame();
    InitializePurchasing();
    mIap->Purchase("gem_pack_01", PurchaseType::Gem);
    EXPECT_TRUE(mUi->blocking);
    Frames(3);
    EXPECT_FALSE(mUi->blocking);
    EXPECT_EQ(mNotices, std::vector<std::string>{"UserCancelled"});
    EXPECT_TRUE(Sent().empty());
    // The reason shown to the player is also the end of the logged name, so the notice and the log
    // can be matched.
    EXPECT_EQ(AttributionEvents(), std::vector<std::string>{"Puchase_Fail_UserCancelled"});
}

TEST_F(IAPManagerTest, AnUnknownProductOrAnUninitialisedServiceStartsNoPurchase) {
    engine::LogCapture log;
    // This product does exist, but before InitializePurchasing no product is known yet, so the
    // lookup fails and the purchase ends with a log line.
    mIap->Purchase("gem_pack_01", PurchaseType::Gem);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IAPManager attempted to get unknown product gem_pack_01"));
    InitializePurchasing();
    mIap->Purchase("no_such_product", PurchaseType::Gem);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Purchase Failed"));
    Frames(3);
    EXPECT_TRUE(Sent().empty());
    // Neither refusal may leave the screen blocked, because no store answer will come later to
    // release it.
    EXPECT_FALSE(mUi->blocking);
}

TEST_F(IAPManagerTest, PricesComeFromTheFirstStoreRowOfTheProduct) {
    // Prices can be asked for without starting the purchasing service. An unknown product gives
    // exactly 0 and no error, so a caller cannot tell it from a free one.
    EXPECT_FLOAT_EQ(IAPManager::ProductPrice("Beginner Package"), 1.99f);
    EXPECT_FLOAT_EQ(IAPManager::ProductPrice("gem_pack_01"), 0.99f);
    EXPECT_EQ(IAPManager::ProductPrice("no_such_product"), 0.0f);
}

}  // namespace
