// What the title process asks of the platform layer, the network, the battle records and the
// outside services (the popups of higher folders come through TitlePopupHooks), set by those systems when the game starts. The title
// process runs (and is tested) against any set of them; an unset call fails its step.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "backend/PendingCall.h"
#include "backend/ResponseBattles.h"
#include "backend/ResponseQuests.h"
#include "data/StageRows.h"
#include "engine/Json.h"
#include "framework/LoginInfo.h"
#include "framework/LoginPlatformType.h"

class BattleInfoBase;

struct TitleServices {
    // The platform's sign-in for a login type.
    struct SocialLogin {
        std::string UserID;
        std::string AccessToken;
    };
    // The backend login's answer.
    struct LoginAnswer {
        std::string PlayerId;
        bool NewlyCreated = false;
        std::string SessionTicket;
    };

    // ---- platform layer ----
    static inline std::function<std::shared_ptr<PendingCall<SocialLogin>>(LoginPlatformType type)> PlatformLogin;
    // The device's unique identifier.
    static inline std::function<std::string()> DeviceUniqueIdentifier;

    // ---- network ----
    static inline std::function<bool()> IsLoggedIn;
    // The login call; on success the network keeps the session ticket.
    static inline std::function<std::shared_ptr<PendingCall<LoginAnswer>>(const LoginInfo& login)> Login;
    static inline std::function<std::shared_ptr<PendingCall<std::shared_ptr<ResponseInitUser>>>()> InitUser;
    // The combined player information (currencies, user data, inventory, profile, statistics,
    // account); Result is its payload.
    static inline std::function<std::shared_ptr<PendingCall<engine::Json>>(const std::string& playerId)> Combine;
    // "StartStageBattle" for the stage, no battle items, with the click blocker.
    static inline std::function<std::shared_ptr<PendingCall<std::shared_ptr<ResponseBattleStart>>>(int stageId)>
        StartStageBattle;

    // ---- battle records ----
    static inline std::function<std::shared_ptr<BattleInfoBase>(const StageProto& stage)> MakeStageBattle;
    // A developer run's own start once the title is done (--start-battle): true when it took the
    // run over, so the title opens neither the lobby nor the tutorial battle.
    static inline std::function<bool()> TakeOverFinishedTitle;

    // ---- outside services ----
    static inline std::function<void()> InitializePurchase;
    static inline std::function<void()> StartRewardedVideos;
    static inline std::function<void(int step, const std::string& name)> LogBootstrapStep;
    static inline std::function<void(const std::string& playerId)> SetAnalyticsUserId;

    static void Reset();
};
