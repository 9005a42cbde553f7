/*
 * Turns a finished rewarded video into a game event. InitLoad subscribes to the ads service,
 * ShowAd records the purpose and starts the video, and the service's callbacks only set two flags.
 * Update waits until both flags are up, clears them and lets GetReward raise the event that
 * matches the recorded purpose. A click blocker covers the screen from the start of the video
 * until it closes or fails. Awake has to initialise the service before a video can be available.
 */
#include "backend/AdsManager.h"

#include "backend/AdsService.h"
#include "backend/AppsFlyerManager.h"
#include "backend/ServiceContext.h"
#include "backend/UserManager.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

void AdsManager::Awake() {
    CanvasBehaviour::Awake();
    auto& service = AdsService::Instance();
    service.ValidateIntegration();
    service.Init(mAndroidKey, kRewardedVideoUnit);
    Instance = engine::Ref<AdsManager>(this);
}

// Dropping the callbacks keeps a video that is still playing from reporting to a destroyed
// manager.
void AdsManager::OnDestroy() {
    AdsService::Instance().Unsubscribe();
    CanvasBehaviour::OnDestroy();
}

// With no user manager present the service gets an empty user id, and the callbacks are subscribed
// all the same.
void AdsManager::InitLoad() {
    UserManager* model = UserManager::Instance.Get();
    InitLoad(model ? model->ID : std::string());
}

// A video's outcome reaches the flags only through this subscription, so it has to be made before
// ShowAd. Calling it again replaces the earlier callbacks.
void AdsManager::InitLoad(const std::string& userId) {
    auto& service = AdsService::Instance();
    service.SetUserId(userId);
    // The callbacks can fire after this object is gone, so they go through a Ref and check it
    // before touching a flag.
    engine::Ref<AdsManager> self(this);
    AdsServiceCallbacks callbacks;
    callbacks.opened = [] { engine::Log::Message("Rewarded video opened"); };
    callbacks.started = [] { engine::Log::Message("Rewarded video started"); };
    callbacks.ended = [] { engine::Log::Message("Rewarded video ended"); };
    callbacks.clicked = [] { engine::Log::Message("Rewarded video clicked"); };
    callbacks.availabilityChanged = [](bool available) {
        engine::Log::Message(std::string("Rewarded video available = ") + (available ? "true" : "false"));
    };
    callbacks.rewarded = [self](const std::string&, int amount, const std::string& rewardName) {
        engine::Log::Message(engine::Format("Rewarded video rewarded, amount = {0}, name = {1}", {amount, rewardName}));
        // Nothing is paid out here, because the reward may come before or after the close; Update
        // acts once both have been seen.
        if (auto* manager = self.Get()) manager->mIsRewardGet = true;
    };
    callbacks.closed = [self] {
        engine::Log::Message("Rewarded video closed");
        if (auto* manager = self.Get()) manager->mIsRewardClosed = true;
        // Runs even when the manager is gone, so the screen is freed in that case too.
        ServiceContext::HideClickBlocker();
    };
    callbacks.showFailed = [](int code, const std::string& description) {
        engine::Log::Message(engine::Format("Rewarded video show failed, code = {0}, description = {1}", {code, description}));
        // Nothing else will close the video, so the screen is not left blocked.
        ServiceContext::HideClickBlocker();
    };
    service.Subscribe(std::move(callbacks));
}

void AdsManager::ShowAd(AdsType type) {
    engine::Log::Message(engine::Format("AdsType = {0}", {std::string(engine::EnumName(type))}));
    mCurrentType = type;
    // A flag left by an earlier video (closed without reward) must not pay out this one.
    mIsRewardGet = false;
    mIsRewardClosed = false;
    auto& service = AdsService::Instance();
    if (service.IsRewardedVideoAvailable()) {
        // The service sends its first callback a frame later at the earliest, so the blocker is up
        // before a close or failure can hide it.
        service.ShowRewardedVideo();
        ServiceContext::ShowClickBlocker();
        return;
    }
    // No video starts and no blocker is shown; the player only gets a notice, and the cleared
    // flags keep Update idle.
    ServiceContext::Notice(StringConstants::TITLE_NOTICE, StringTable::GetString(StringConstants::LOAD_TO_ADS),
                           StringConstants::CONFIRM);
}

// Raises both flags as if a video had been rewarded and closed, so the payout takes the same path
// through Update.
void AdsManager::SetupType(AdsType type) {
    mCurrentType = type;
    mIsRewardGet = true;
    mIsRewardClosed = true;
}

void AdsManager::Update() {
    // A video closed without reward leaves one flag up, and this test holds until ShowAd or
    // SetupType sets the pair again.
    if (!mIsRewardClosed || !mIsRewardGet) return;
    // Cleared before the event goes out: a listener may call SetupType or ShowAd from its handler,
    // and clearing afterwards would wipe the flags it had just set. It also limits each pair to
    // one payout.
    mIsRewardClosed = false;
    mIsRewardGet = false;
    GetReward();
}

void AdsManager::OnApplicationPause(bool paused) {
    engine::Log::Message(std::string("Ads OnApplicationPause = ") + (paused ? "true" : "false"));
    AdsService::Instance().OnApplicationPause(paused);
}

// Initialises the service again with the iOS key, which replaces the one given in Awake. The
// status is only logged and does not affect the call.
void AdsManager::CallbackFunction(int status) {
    engine::Log::Message("Ads Init With CallbackFunction, Status = " + std::to_string(status));
    AdsService::Instance().Init(mIosKey, kRewardedVideoUnit);
}

void AdsManager::GetReward() {
    // Reported before the event, since a listener could start another ad and change the current
    // type.
    if (auto* attribution = AppsFlyerManager::Instance.Get()) attribution->CallRewardAdsFinish(mCurrentType);
    // There is no default case, so a new AdsType needs its own line here or its reward would raise
    // no event.
    switch (mCurrentType) {
        // The three chests share one event and are told apart by the type sent as its argument;
        // the other purposes have an event each and send no argument.
        case AdsType::Bronze:
        case AdsType::Silver:
        case AdsType::Gold:
            EventManager::performNewCommonEventArg(GAME_EVENT::ADS_FINISH_GET_CHEST, static_cast<int>(mCurrentType));
            break;
        case AdsType::DailySummonInit: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_UPDATE_DAILY_SUMMON); break;
        case AdsType::HeartAds: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_RECHARGE_HEART); break;
        case AdsType::StageItem: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_STAGE_ITEM); break;
        case AdsType::ReverseItem: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_REVERSE_ITEM); break;
        case AdsType::RewardDouble: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_REWARD_DOUBLE); break;
        case AdsType::ContinueGame: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_CONTINUE_GAME); break;
        case AdsType::ShamanUpgrade: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_SHAMAN_UPGRADE); break;
        case AdsType::FreeGem: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_FREE_GEM); break;
        case AdsType::FreeBead: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_FREE_BEAD); break;
        case AdsType::PVPTicket: EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_PVP_TICKET); break;
        case AdsType::SpecialDailyRewardDouble:
            EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE);
            break;
    }
}
