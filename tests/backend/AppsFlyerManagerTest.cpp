// Attribution events: their exact names and values, the stage-number filters and the
// once-per-chapter rule.
#include "ServiceFixture.h"

#include "backend/AppsFlyerManager.h"
#include "backend/AttributionService.h"
#include "backend/UserManager.h"
#include "data/StageRows.h"
#include "framework/OptionSaveData.h"

namespace {

// Sends attribution events through AppsFlyerManager and reads them back from the service's log
// file. The fixture supplies the option record, which remembers the chapters already reported, and
// two stage rows, which the tests change before a call to choose the stage or chapter. Events
// leaves out the line written when the service starts, so most comparisons see only what the test
// itself sent, in the order of the calls.
class AppsFlyerManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceContext::Options = [this] { return &mOptions; };
        // The manager gets a pointer to the live row, so a change to mStage or mReverseStage
        // counts from the next call on.
        ServiceContext::NextBattleStage = [this](bool isStage) { return isStage ? &mStage : &mReverseStage; };
        auto managers = engine::GameObject::Create("Managers");
        mAttribution = managers->AddComponent<AppsFlyerManager>();
        mModel = managers->AddComponent<UserManager>();
        mManagers = managers;
    }
    // The events sent since the service started, as {"name", values}.
    std::vector<engine::Json> Events() const {
        std::vector<engine::Json> events;
        for (const auto& line : LogLines(AttributionService::kLogFile))
            if (line.contains("event")) events.push_back({line["event"], line["values"]});
        return events;
    }

    OptionSaveData mOptions;
    StageProto mStage, mReverseStage;
    engine::GameObjectPtr mManagers;
    AppsFlyerManager* mAttribution = nullptr;
    UserManager* mModel = nullptr;
};

TEST_F(AppsFlyerManagerTest, TheServiceIsStartedWithoutWritingItsKey) {
    auto lines = LogLines(AttributionService::kLogFile);
    // SetUp alone has produced this line: adding the component starts the service, and no event
    // has been sent yet.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["start"]["appId"], "com.vellotrix.brackmoor");
    EXPECT_FALSE(lines[0]["start"].contains("devKey"));
}

TEST_F(AppsFlyerManagerTest, StageClearsAreSentUpToTwentyAndEveryTenthStage) {
    // 1 and 20 lie within the first twenty, and 30 passes as a tenth stage. 21, 29 and 45 are
    // above twenty and not multiples of ten, so they send nothing.
    for (int stage : {1, 20, 21, 29, 30, 45}) {
        mStage.Stage = stage;
        mAttribution->LogStageClearEvent();
    }
    // Reverse stages are checked on both sides of the same limit: 20 is sent and 21 is not.
    for (int stage : {20, 21}) {
        mReverseStage.Stage = stage;
        mAttribution->LogReverseClearEvent();
    }
    EXPECT_EQ(engine::Json(Events()), engine::Json::parse(R"([
        ["Stage_Clear_1", {"STAGE_CLEAR": "1"}],
        ["Stage_Clear_20", {"STAGE_CLEAR": "20"}],
        ["Stage_Clear_30", {"STAGE_CLEAR": "30"}],
        ["Reverse_Clear_20", {"REVERSE_CLEAR": "20"}]])"));
}

TEST_F(AppsFlyerManagerTest, AChapterEventIsSentOnceAndRemembered) {
    mStage.Chapter = Chapter::Desert;
    mReverseStage.Chapter = Chapter::Desert;
    mAttribution->CallChapterEvent(true);
    // The second call finds the chapter marked in the option record and sends nothing.
    mAttribution->CallChapterEvent(true);
    // Reverse stages keep a record of their own, so the same chapter is still sent once for them.
    mAttribution->CallChapterEvent(false);
    EXPECT_TRUE(mOptions.StageChapterOpenDatas[Chapter::Desert]);
    EXPECT_TRUE(mOptions.ReverseChapterOpenDatas[Chapter::Desert]);
    EXPECT_EQ(engine::Json(Events()), engine::Json::parse(R"([
        ["Stage_Chapter_Start_Desert", {"STAGE_CHAPTER_START": "Desert"}],
        ["Reverse_Chapter_Start_Desert", {"REVERSE_CHAPTER_START": "Desert"}]])"));
}

TEST_F(AppsFlyerManagerTest, NoChapterEventForAChapterTheGameDoesNotKnowOrWithoutTheOptionRecord) {
    // A value outside the chapters the game knows, to show that it is neither sent nor marked as
    // opened.
    mStage.Chapter = static_cast<Chapter>(9);
    mAttribution->CallChapterEvent(true);
    // Uses count because indexing the map would add the very entry that must be absent.
    EXPECT_FALSE(mOptions.StageChapterOpenDatas.count(static_cast<Chapter>(9)));

    ServiceContext::Options = nullptr;
    // Goes back to a known chapter, so that the missing option record is the only reason left for
    // sending nothing.
    mStage.Chapter = Chapter::Desert;
    mAttribution->CallChapterEvent(true);
    // Covers both halves of the test, since the log is not cleared between them.
    EXPECT_TRUE(Events().empty());
}

TEST_F(AppsFlyerManagerTest, EventNamesAndValues) {
    mAttribution->CallRewardAdsStart(AdsType::FreeGem);
    // A finished video sends two events: a general one with an empty value, then one that names
    // the type.
    mAttribution->CallRewardAdsFinish(AdsType::PVPTicket);
    mAttribution->LogTutorial(3, "SummonAnimal");
    mAttribution->TryItemPurchase("gem_pack_01");
    mAttribution->BuyItemPurchase("gem_pack_01");
    PurchaseProduct product;
    product.definition.id = "gem_pack_02";
    product.localizedPrice = "4.99";
    // Uses the same name pattern as BuyItemPurchase, but carries currency, revenue, quantity and
    // product id. All of them are sent as text, including the quantity "1".
    EXPECT_EQ(mAttribution->ProcessPurchase({product}), PurchaseProcessingResult::Complete);
    mAttribution->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
    mAttribution->LogShamanUpgradeWithGem();
    mAttribution->LogShamanUpgradeWithAds();
    mAttribution->LogInfiniteWaveStart();
    mAttribution->LogDailyDungeonStart();
    mAttribution->LogPVPStart();
    mAttribution->LogOver2500(4.99f);
    // The list is in call order and holds one more event than there are sending calls, because the
    // finished video counts twice.
    EXPECT_EQ(engine::Json(Events()), engine::Json::parse(R"([
        ["Ads_Start_FreeGem", {"ADS_START": "FreeGem"}],
        ["Ads_Finish", {"ADS_FINISH": ""}],
        ["Ads_Finish_PVPTicket", {"ADS_FINISH": "PVPTicket"}],
        ["Tutorial_3_SummonAnimal", {"TUTORIAL_STEP": "SummonAnimal"}],
        ["click_item_gem_pack_01", {"click_item_": "gem_pack_01"}],
        ["buy_item_gem_pack_01", {"buy_item_": "gem_pack_01"}],
        ["buy_item_gem_pack_02", {"af_currency": "USD", "af_revenue": "4.99", "af_quantity": "1", "af_content_type": "gem_pack_02"}],
        ["Puchase_Fail_UserCancelled", {}],
        ["UpgradeWithGem", {"UpgradeWithGem": ""}],
        ["UpgradeWithAds", {"UpgradeWithAds": ""}],
        ["InfiniteWaveStart", {"InfiniteWaveStart": ""}],
        ["DailyDungeonStart", {"DailyDungeonStart": ""}],
        ["PVPStart", {"PVPStart": ""}],
        ["buy_upper_2500", {"buy_upper_2500": ""}]])"));
}

TEST_F(AppsFlyerManagerTest, ShamanUpgradesAreSentForEveryHeartLevelAndEveryFifthOtherLevel) {
    struct Case {
        ShamanUpgradeType type;
        int level;
        const char* event;  // empty: none
    };
    // Heart is sent at level 3 although 3 is no multiple of five, and its event is named HP. The
    // other types are sent at 5 and 10 but not at 6 or 7.
    const Case cases[] = {
        {ShamanUpgradeType::Heart, 3, "Upgrade_HP_3"},
        {ShamanUpgradeType::Attacker, 7, ""},
        {ShamanUpgradeType::Attacker, 10, "Upgrade_Attacker_10"},
        {ShamanUpgradeType::Tanker, 5, "Upgrade_Tanker_5"},
        {ShamanUpgradeType::Helper, 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Removes the start line and the events of earlier cases, so that the file holds only what
        // this case sends.
        std::filesystem::remove(mDataFolder / AttributionService::kLogFile);
        mModel->ShamanUpgradeData = {};
        // All four upgrades get the same level, so the name of the event depends only on the type
        // passed in.
        mModel->ShamanUpgradeData.Heart = mModel->ShamanUpgradeData.Attacker = mModel->ShamanUpgradeData.Tanker =
            mModel->ShamanUpgradeData.Helper = c.level;
        mAttribution->LogShamanUpgrade(c.type);
        auto lines = LogLines(AttributionService::kLogFile);
        if (!*c.event) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["event"], c.event);
        // The key is the event name up to and including its last underscore: "Upgrade_HP_3" gives
        // "Upgrade_HP_", and the level is its value.
        std::string key = std::string(c.event).substr(0, std::string(c.event).rfind('_') + 1);
        EXPECT_EQ(lines[0]["values"], (engine::Json{{key, std::to_string(c.level)}}));
    }
}

}  // namespace
