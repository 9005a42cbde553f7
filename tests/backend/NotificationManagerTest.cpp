// The gold-pot reminder: scheduled on "ads_gold" for GoldAdsTime hours ahead, only with push on,
// logged when it arrives.
#include "ServiceFixture.h"

#include "backend/NotificationManager.h"
#include "data/DataManager.h"
#include "engine/Resources.h"
#include "framework/LocalizationBase.h"
#include "framework/OptionSaveData.h"
#include "framework/StringTable.h"

namespace {

// Fixture that pins what the reminder depends on: the data tables, the English strings, the clock
// and the player's push choice. The tests call the manager directly and read the result back from
// the notification service and the captured log.
class NotificationManagerTest : public ServiceFixture {
protected:
    // The tables are loaded once for the suite; a failed load is fatal here because the number of
    // hours ahead comes from this data.
    static void SetUpTestSuite() {
        ASSERT_TRUE(DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas/").ok);
    }
    void SetUp() override {
        // The assets folder is process-wide, so the former one is kept for TearDown to put back.
        mFormerAssets = engine::Resources::AssetsFolder();
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        // The tables are reset before the language is chosen, so text left by an earlier test
        // cannot answer for the English the tests expect.
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
        // A fixed noon makes the fire times exact: four hours ahead is 16:00 on the same day.
        engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        // Hands out a pointer to the fixture's own record, so a test can change mOptions.Push
        // after SetUp and the manager sees the change.
        ServiceContext::Options = [this] { return &mOptions; };
        auto managers = engine::GameObject::Create("Managers");
        mManager = managers->AddComponent<NotificationManager>();
        // mManager is a raw pointer into this object, so the fixture keeps the object for the
        // length of the test.
        mManagers = managers;
    }
    void TearDown() override {
        engine::DateTime::SetNowForTests(std::nullopt);
        StringTable::ResetForNewProcess();
        engine::Resources::SetAssetsFolder(mFormerAssets);
    }
    static LocalNotificationService& Service() { return LocalNotificationService::Instance(); }

    OptionSaveData mOptions;
    engine::GameObjectPtr mManagers;
    NotificationManager* mManager = nullptr;
    std::string mFormerAssets;
    engine::LogCapture log;
};

TEST_F(NotificationManagerTest, AGoldPotVideoSchedulesTheReminderOnItsChannel) {
    mManager->UpdateNotification(AdsType::Gold);
    // The channel is registered by the update itself; with push off the same lookup finds nothing.
    const NotificationChannel* channel = Service().Channel("ads_gold");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Free Gold is ready!");
    EXPECT_EQ(channel->description, "Your Gold pot has refilled. Come back and claim it!");
    EXPECT_EQ(channel->importance, 4);

    auto scheduled = Service().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].channel, "ads_gold");
    EXPECT_EQ(scheduled[0].notification.title, "Free Gold is ready!");
    // The clock stands still, so Now() here is the same noon the manager read, and the expected
    // time is 16:00.
    EXPECT_EQ(scheduled[0].notification.fireTime, engine::DateTime::Now().AddHours(4));
    EXPECT_EQ(scheduled[0].notification.smallIcon, "smallicon");
    EXPECT_EQ(scheduled[0].notification.largeIcon, "largeicon");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "status = 1"));
}

TEST_F(NotificationManagerTest, WithPushOffOrNoOptionRecordNothingIsScheduled) {
    mOptions.Push = false;
    mManager->UpdateNotification(AdsType::Gold);
    EXPECT_EQ(Service().Channel("ads_gold"), nullptr);
    EXPECT_TRUE(Service().Scheduled().empty());

    // The choice unknown: no reminder, and one warning however often it is asked.
    ServiceContext::Options = [] { return static_cast<OptionSaveData*>(nullptr); };
    mManager->UpdateNotification(AdsType::Gold);
    mManager->UpdateNotification(AdsType::Gold);
    EXPECT_TRUE(Service().Scheduled().empty());
    // The capture covers the whole test, so this count also shows that the push-off call gave no
    // warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no option save record"));
}

TEST_F(NotificationManagerTest, OnlyTheGoldPotHasAReminder) {
    mManager->UpdateNotification(AdsType::Silver);
    EXPECT_TRUE(Service().Scheduled().empty());
}

// The first reminder is kept and not replaced: calls at 12:00 and 13:00 leave entries for 16:00
// and 17:00, one hour apart, in the order they were scheduled.
TEST_F(NotificationManagerTest, ASecondVideoBeforeTheFirstReminderSchedulesAnotherForItsOwnTime) {
    mManager->UpdateNotification(AdsType::Gold);
    engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 1, 13, 0, 0, engine::DateTimeKind::Utc));
    mManager->UpdateNotification(AdsType::Gold);
    auto scheduled = Service().Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[1].notification.fireTime - scheduled[0].notification.fireTime, engine::TimeSpan(1, 0, 0));
}

TEST_F(NotificationManagerTest, TheReminderIsLoggedWhenItArrives) {
    mManager->UpdateNotification(AdsType::Gold);
    // Frames pass while the clock still says 12:00, so arrival depends on the time and not on the
    // number of frames.
    Frames(2);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Message, "Notification received"));
    // Exactly the fire time, not a second later: a reminder due now counts as due.
    engine::DateTime::SetNowForTests(engine::DateTime(2026, 3, 1, 16, 0, 0, engine::DateTimeKind::Utc));
    Frames(1);
    // The logged text is matched letter for letter, its spelling and line breaks included.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message,
                             "Notification received : 1\nTitle : Free Gold is ready!\n"
                             "Body : Your Gold pot has refilled. Come back and claim it!\nChanneld: ads_gold"));
    // Arrival takes the reminder off the list, so it cannot be delivered twice.
    EXPECT_TRUE(Service().Scheduled().empty());
}

}  // namespace
