// Rewarded videos: one event per watched video whatever the order of the service's callbacks,
// none for a video closed without reward, and no payout carried over from an earlier video.
#include "ServiceFixture.h"

#include "backend/AdsManager.h"
#include "backend/AppsFlyerManager.h"
#include "backend/AttributionService.h"

namespace {

// Plays rewarded videos through AdsManager with a scripted service outcome and steps the frames by
// hand, because the service's callbacks and the payout fall on different frames. SetUp builds the
// managers, replaces the click blocker and the notice with recorders and records the events listed
// here. Each test then picks an outcome with Settings, shows a video and compares the raised
// events, the blocker and the attribution log after a known number of frames.
const std::initializer_list<GAME_EVENT> kAdsEvents = {
    GAME_EVENT::ADS_FINISH_GET_CHEST,      GAME_EVENT::ADS_FINISH_UPDATE_DAILY_SUMMON,
    GAME_EVENT::ADS_FINISH_RECHARGE_HEART, GAME_EVENT::ADS_FINISH_STAGE_ITEM,
    GAME_EVENT::ADS_FINISH_REVERSE_ITEM,   GAME_EVENT::ADS_FINISH_REWARD_DOUBLE,
    GAME_EVENT::ADS_FINISH_CONTINUE_GAME,  GAME_EVENT::ADS_FINISH_SHAMAN_UPGRADE,
    GAME_EVENT::ADS_FINISH_FREE_GEM,       GAME_EVENT::ADS_FINISH_FREE_BEAD,
    GAME_EVENT::ADS_FINISH_PVP_TICKET,     GAME_EVENT::ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE,
};

class AdsManagerTest : public ServiceFixture {
protected:
    void SetUp() override {
        // Only the last state is kept, so a test has to read it at the frame it cares about.
        ServiceContext::SetClickBlocker = [this](bool visible) { mBlockerShown = visible; };
        ServiceContext::ShowNotice = [this](int title, const std::string& message, int button) {
            // The text is dropped because the tests compare only the title and button numbers.
            mNotices.push_back({title, button});
            (void)message;
        };
        auto managers = engine::GameObject::Create("Managers");
        managers->AddComponent<EventManager>();
        managers->AddComponent<AppsFlyerManager>();
        mAds = managers->AddComponent<AdsManager>();
        // mAds is a raw pointer to a component of this object, so the object has to be held as
        // long as the fixture uses it.
        mManagers = managers;
        mAds->InitLoad("PLAYER-1");
        Record(kAdsEvents);
    }
    void Settings(AdsOutcome outcome, AdsCallbackOrder order = AdsCallbackOrder::RewardFirst) {
        AdsService::Instance().SetSettings({outcome, order});
    }
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> names;
        // The log also holds a line for the start of the service, which has no event name and
        // would not convert to a string.
        for (const auto& line : LogLines(AttributionService::kLogFile))
            if (line.contains("event")) names.push_back(line["event"]);
        return names;
    }

    engine::GameObjectPtr mManagers;
    AdsManager* mAds = nullptr;
    bool mBlockerShown = false;
    std::vector<std::pair<int, int>> mNotices;
};

TEST_F(AdsManagerTest, AWatchedVideoRaisesItsEventOnceWhicheverCallbackComesFirst) {
    // Both orders run on the same manager, so the second round also shows that the first left no
    // state behind.
    for (AdsCallbackOrder order : {AdsCallbackOrder::RewardFirst, AdsCallbackOrder::CloseFirst}) {
        SCOPED_TRACE(order == AdsCallbackOrder::RewardFirst ? "reward first" : "close first");
        mRaised.clear();
        Settings(AdsOutcome::Rewarded, order);
        mAds->ShowAd(AdsType::Gold);
        EXPECT_TRUE(mBlockerShown);
        // Frame 1 opens the video, frame 2 ends it with the first callback, frame 3 the second.
        Frames(3);
        EXPECT_TRUE(mRaised.empty()) << "the reward waits for the frame after the second callback";
        // The screen is free again one frame before the reward is handed out.
        EXPECT_FALSE(mBlockerShown);
        Frames(1);
        ASSERT_EQ(RaisedNames(), std::vector<std::string>{"ADS_FINISH_GET_CHEST"});
        // The three chest types share one event and are told apart by this argument: 0 for Bronze,
        // 1 for Silver and 2 for Gold.
        EXPECT_EQ(mRaised[0].arg1, "2");
        // Extra frames give a second payout time to show up, if there were one.
        Frames(5);
        EXPECT_EQ(mRaised.size(), 1u);
    }
    // The attribution log is not cleared between the rounds. Each finished video sends a general
    // event and one with its type, so two rounds give four names.
    EXPECT_EQ(AttributionEvents(),
              (std::vector<std::string>{"Ads_Finish", "Ads_Finish_Gold", "Ads_Finish", "Ads_Finish_Gold"}));
}

TEST_F(AdsManagerTest, AVideoClosedWithoutRewardRaisesNothing) {
    Settings(AdsOutcome::Closed);
    mAds->ShowAd(AdsType::HeartAds);
    // A rewarded video pays out on frame 4, so ten frames are more than enough to see that nothing
    // comes.
    Frames(10);
    EXPECT_TRUE(mRaised.empty());
    EXPECT_FALSE(mBlockerShown);
    EXPECT_TRUE(AttributionEvents().empty());
}

TEST_F(AdsManagerTest, AnEarlierVideosCloseDoesNotPayOutALaterVideoBeforeItIsClosed) {
    Settings(AdsOutcome::Closed);
    mAds->ShowAd(AdsType::HeartAds);
    // Runs the first video to its end, so that its close has been handled before the next one is
    // shown.
    Frames(5);
    Settings(AdsOutcome::Rewarded, AdsCallbackOrder::RewardFirst);
    mAds->ShowAd(AdsType::FreeGem);
    Frames(3);  // rewarded on frame 2; still playing until its own close on frame 3
    // If the first video's close were still remembered, it would complete the pair with the reward
    // of frame 2, and the event would be raised here while the second video is still playing.
    EXPECT_TRUE(mRaised.empty());
    Frames(1);
    EXPECT_EQ(RaisedNames(), std::vector<std::string>{"ADS_FINISH_FREE_GEM"});
}

TEST_F(AdsManagerTest, AVideoThatFailsToShowRaisesNothingAndUnblocksTheScreen) {
    Settings(AdsOutcome::Failed);
    mAds->ShowAd(AdsType::Silver);
    // The blocker goes up as soon as the video is asked for, before the failure is known, so the
    // failure has to take it down again.
    EXPECT_TRUE(mBlockerShown);
    Frames(5);
    EXPECT_TRUE(mRaised.empty());
    EXPECT_FALSE(mBlockerShown);
}

TEST_F(AdsManagerTest, WithNoVideoLoadedTheNoticeIsShownAndNothingIsSent) {
    Settings(AdsOutcome::Unavailable);
    mAds->ShowAd(AdsType::Bronze);
    EXPECT_FALSE(mBlockerShown);
    // The notice comes from ShowAd itself, since no frame has run yet.
    EXPECT_EQ(mNotices, (std::vector<std::pair<int, int>>{{20001, 1}}));
    Frames(5);
    EXPECT_TRUE(mRaised.empty());
    EXPECT_TRUE(AttributionEvents().empty());
}

TEST_F(AdsManagerTest, EachTypeRaisesItsOwnEvent) {
    struct Case {
        AdsType type;
        const char* event;
        const char* arg1;
    };
    // Fourteen types give twelve events, because the three chests raise the same one.
    const Case cases[] = {
        {AdsType::Bronze, "ADS_FINISH_GET_CHEST", "0"},
        {AdsType::Silver, "ADS_FINISH_GET_CHEST", "1"},
        {AdsType::Gold, "ADS_FINISH_GET_CHEST", "2"},
        {AdsType::DailySummonInit, "ADS_FINISH_UPDATE_DAILY_SUMMON", ""},
        {AdsType::HeartAds, "ADS_FINISH_RECHARGE_HEART", ""},
        {AdsType::StageItem, "ADS_FINISH_STAGE_ITEM", ""},
        {AdsType::ReverseItem, "ADS_FINISH_REVERSE_ITEM", ""},
        {AdsType::RewardDouble, "ADS_FINISH_REWARD_DOUBLE", ""},
        {AdsType::ContinueGame, "ADS_FINISH_CONTINUE_GAME", ""},
        {AdsType::ShamanUpgrade, "ADS_FINISH_SHAMAN_UPGRADE", ""},
        {AdsType::FreeGem, "ADS_FINISH_FREE_GEM", ""},
        {AdsType::FreeBead, "ADS_FINISH_FREE_BEAD", ""},
        {AdsType::PVPTicket, "ADS_FINISH_PVP_TICKET", ""},
        {AdsType::SpecialDailyRewardDouble, "ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // The comparison below takes the whole list, so events from the case before must be gone.
        mRaised.clear();
        mAds->SetupType(c.type);  // handed out on the next frame without a video
        Frames(1);
        ASSERT_EQ(RaisedNames(), std::vector<std::string>{c.event});
        EXPECT_EQ(mRaised[0].arg1, c.arg1);
    }
}

TEST_F(AdsManagerTest, TheServiceKnowsThePlayerAndHearsPauses) {
    // The id was passed to InitLoad in SetUp.
    EXPECT_EQ(AdsService::Instance().UserId(), "PLAYER-1");
    engine::Application::SetPaused(true);
    EXPECT_TRUE(AdsService::Instance().IsPaused());
    // Besides testing the way back, this leaves the application running when the test ends.
    engine::Application::SetPaused(false);
    EXPECT_FALSE(AdsService::Instance().IsPaused());
}

}  // namespace
