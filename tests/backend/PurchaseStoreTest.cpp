// The stand-in purchase store: outcomes by setting, paid purchases pending until confirmed and
// handed over again after a restart, receipts the backend's key accepts.
#include "ServiceFixture.h"

#include "data/DataManager.h"
#include "server/PurchaseReceipt.h"

namespace {

// Keeps a copy of what the store reports and replies with whatever a test has put in answer. Under
// the default, Pending, a purchase stays on the store's list until it is confirmed.
class RecordingListener : public PurchaseStoreListener {
public:
    void OnInitialized() override { ++initialised; }
    void OnInitializeFailed(InitializationFailureReason) override {}
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& event) override {
        processed.push_back(event.purchasedProduct);
        return answer;
    }
    void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) override {
        failed.emplace_back(product.definition.id, reason);
    }

    int initialised = 0;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
    std::vector<PurchaseProduct> processed;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
};

class PurchaseStoreTest : public ServiceFixture {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas/").ok);
    }
    void SetUp() override { Start(PurchaseOutcome::Paid); }
    // A new start of the service, as after a restart of the game: the data folder stays.
    void Start(PurchaseOutcome outcome) {
        // Clears the service in memory first; the pending list lives in the data folder and
        // outlasts this, which is what the restart tests rely on.
        Store().Reset();
        Store().SetSettings({outcome, "store-key"});
        // A new listener for each start, so its counts and lists hold only what this start
        // reported.
        mListener = std::make_shared<RecordingListener>();
        Store().Initialize(mListener, {{"gem_pack_01", ProductType::Consumable, {{"GooglePlay", "gem_pack_01"}}},
                                       {"package_starter", ProductType::Consumable, {{"GooglePlay", "package_starter"}}}});
        // The store answers on a later frame; this one brings the initialisation and any pending
        // purchases handed over with it.
        Frames(1);
    }
    static PurchaseStore& Store() { return PurchaseStore::Instance(); }

    std::shared_ptr<RecordingListener> mListener;
};

TEST_F(PurchaseStoreTest, APaidPurchaseCarriesAReceiptTheBackendAccepts) {
    ASSERT_EQ(mListener->initialised, 1);
    // The price is not among the arguments of Initialize; the store supplies it itself.
    EXPECT_EQ(Store().WithID("gem_pack_01")->localizedPrice, "0.99");
    Store().InitiatePurchase("gem_pack_01", "1");
    EXPECT_TRUE(mListener->processed.empty()) << "the store answers on a later frame";
    Frames(1);
    ASSERT_EQ(mListener->processed.size(), 1u);
    const PurchaseProduct& bought = mListener->processed[0];
    // The second argument of InitiatePurchase comes back with the product as its payload.
    EXPECT_EQ(bought.payload, "1");
    EXPECT_FALSE(bought.transactionID.empty());
    // The receipt is bound to its product: the same transaction and receipt pass for gem_pack_01
    // and fail for package_starter.
    EXPECT_TRUE(server::PurchaseReceipt("store-key").Verify(bought.transactionID, "gem_pack_01", bought.receipt));
    EXPECT_FALSE(server::PurchaseReceipt("store-key").Verify(bought.transactionID, "package_starter", bought.receipt));
}

TEST_F(PurchaseStoreTest, APendingPurchaseIsHandedOverAgainAtEachStartUntilConfirmed) {
    Store().InitiatePurchase("package_starter", "2");
    Frames(1);
    ASSERT_EQ(mListener->processed.size(), 1u);
    // Copied out, because Start replaces the listener and the product recorded in it.
    std::string transaction = mListener->processed[0].transactionID;

    Start(PurchaseOutcome::Paid);
    // The new listener has bought nothing, so its one entry is the old purchase, with the same
    // transaction and payload.
    ASSERT_EQ(mListener->processed.size(), 1u);
    EXPECT_EQ(mListener->processed[0].transactionID, transaction);
    EXPECT_EQ(mListener->processed[0].payload, "2");

    Store().ConfirmPendingPurchase(mListener->processed[0]);
    EXPECT_TRUE(Store().PendingPurchases().empty());
    // Once confirmed, the purchase is off the list for good, and a third start hands over nothing.
    Start(PurchaseOutcome::Paid);
    EXPECT_TRUE(mListener->processed.empty());
}

TEST_F(PurchaseStoreTest, AnswerCompleteConfirmsAtOnce) {
    // Complete is the reply that needs no later ConfirmPendingPurchase: the list is already empty
    // after the frame that delivers the purchase.
    mListener->answer = PurchaseProcessingResult::Complete;
    Store().InitiatePurchase("gem_pack_01");
    Frames(1);
    EXPECT_EQ(mListener->processed.size(), 1u);
    EXPECT_TRUE(Store().PendingPurchases().empty());
}

TEST_F(PurchaseStoreTest, OutcomesOtherThanPaidAreFailuresWithTheirReason) {
    struct Case {
        PurchaseOutcome outcome;
        PurchaseFailureReason reason;
    };
    for (const Case& c : {Case{PurchaseOutcome::Cancelled, PurchaseFailureReason::UserCancelled},
                          Case{PurchaseOutcome::Failed, PurchaseFailureReason::PaymentDeclined}}) {
        // A fresh start for each outcome: the settings are given at the start, and the failures of
        // the case before must not be counted.
        Start(c.outcome);
        Store().InitiatePurchase("gem_pack_01");
        Frames(1);
        EXPECT_TRUE(mListener->processed.empty());
        ASSERT_EQ(mListener->failed.size(), 1u);
        EXPECT_EQ(mListener->failed[0].second, c.reason);
        // A purchase that was not paid leaves nothing pending, so it does not stand in the way of
        // the next attempt.
        EXPECT_TRUE(Store().PendingPurchases().empty());
    }
}

TEST_F(PurchaseStoreTest, AProductWithAPendingPurchaseCannotBeBoughtAgain) {
    Store().InitiatePurchase("gem_pack_01");
    Frames(1);
    // The first purchase was answered with Pending and not confirmed, so this one is refused and
    // processed stays at one entry.
    Store().InitiatePurchase("gem_pack_01");
    Frames(1);
    EXPECT_EQ(mListener->processed.size(), 1u);
    ASSERT_EQ(mListener->failed.size(), 1u);
    EXPECT_EQ(mListener->failed[0].second, PurchaseFailureReason::ExistingPurchasePending);
}

TEST_F(PurchaseStoreTest, ADamagedPendingFileIsReportedAndReadAsEmpty) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the list is read.
    std::ofstream(mDataFolder / PurchaseStore::kPendingFile) << "{not json";
    engine::LogCapture log;
    // Bad text gives an empty list and an error naming the file, not an exception to the caller.
    EXPECT_TRUE(Store().PendingPurchases().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "purchase_store.json"));
}

}  // namespace

namespace {
TEST(PurchaseStoreSettingsTest, TheStoreSignsUnderTheKeyAnInProcessBackendChecks) {
    std::string key = PurchaseStoreSettings::FromEnvironment().receiptKey;
    // Checked on its own, since two empty keys would also be equal and pass the comparison below.
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(key, server::ProcessPurchaseKey());
}
}  // namespace
