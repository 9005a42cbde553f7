// Rewarded videos: shows a video for a purpose and, once the service reports it both rewarded
// and closed (in either order), raises that purpose's event on the bus on the next frame so the
// screen that asked for it can claim the reward from the backend.
#pragma once
#include <string>

#include "backend/RequestEnums.h"
#include "engine/GameObject.h"
#include "framework/CanvasBehaviour.h"
#include "engine/Ref.h"

class AdsManager : public CanvasBehaviour {
public:
    static inline engine::Ref<AdsManager> Instance;

    // Application keys of the mediation service (settings); the test keys are not used.
    std::string mAndroidKey;
    std::string mAndroidTestKey;
    std::string mIosKey;
    std::string mIosTestKey;
    static constexpr const char* kRewardedVideoUnit = "REWARDED_VIDEO";

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // After login: the player's backend id as the service's user id, and the video callbacks.
    void InitLoad();
    void InitLoad(const std::string& userId);
    void ShowAd(AdsType type);
    // Hands out the reward of the type on the next frame, without a video.
    void SetupType(AdsType type);
    // The iOS start callback.
    void CallbackFunction(int status);

    AdsType CurrentType() const { return mCurrentType; }

private:
    void GetReward();

    AdsType mCurrentType = AdsType::Bronze;
    bool mIsRewardGet = false;
    bool mIsRewardClosed = false;
};
