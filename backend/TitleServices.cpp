/*
 * Puts the title process's hooks back to unset, so that none from an earlier set-up stays behind.
 */
#include "backend/TitleServices.h"

// A new hook needs its line here.
void TitleServices::Reset() {
    PlatformLogin = nullptr;
    DeviceUniqueIdentifier = nullptr;
    IsLoggedIn = nullptr;
    Login = nullptr;
    InitUser = nullptr;
    Combine = nullptr;
    StartStageBattle = nullptr;
    MakeStageBattle = nullptr;
    TakeOverFinishedTitle = nullptr;
    InitializePurchase = nullptr;
    StartRewardedVideos = nullptr;
    LogBootstrapStep = nullptr;
    SetAnalyticsUserId = nullptr;
}
