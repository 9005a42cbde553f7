/*
 * Fills the function hooks through which lower layers reach the managers. The lambdas look their
 * manager up when they are called, not when they are set, so this can run before the manager scene
 * has built anything. The device identifier is different: it is loaded once here and captured by
 * value, so its hook keeps returning the same text.
 */
#include "GameWiring.h"

#include "BattleScreenWiring.h"
#include "LobbyWiring.h"

#include <filesystem>
#include <memory>

#include "backend/AdsManager.h"
#include "backend/AnalyticsHelper.h"
#include "backend/IAPManager.h"
#include "backend/LiveSaveRecords.h"
#include "backend/TitleServices.h"
#include "battle/BattleInfoBase.h"
#include "battle/DeveloperBattleStart.h"
#include "engine/KeyValueStore.h"
#include "framework/DeviceIdentifier.h"
#include "framework/GameInstanceManager.h"
#include "units/UnitWiring.h"

void WireGame(const std::string& dataDir) {
    WireUnits();
    TitleServices::MakeStageBattle = [](const StageProto& stage) -> std::shared_ptr<BattleInfoBase> {
        return std::make_shared<StageBattleInfo>(stage);
    };
    TitleServices::TakeOverFinishedTitle = [] { return DeveloperBattleStart::TakeOverTitle(); };
    std::string device = LoadDeviceIdentifier(dataDir, engine::KeyValueStore::Main());
    TitleServices::DeviceUniqueIdentifier = [device] { return device; };
    // The record is a member of GameInstanceManager, so callers get null while that manager does
    // not exist and must not keep the pointer beyond its lifetime.
    LiveSaveRecords::GameSave = []() -> GameSaveData* {
        auto* game = GameInstanceManager::Instance.Get();
        return game ? &game->GameSave : nullptr;
    };
    TitleServices::InitializePurchase = [] {
        if (auto* purchases = IAPManager::Instance.Get()) purchases->InitializePurchasing();
    };
    TitleServices::StartRewardedVideos = [] {
        if (auto* ads = AdsManager::Instance.Get()) ads->InitLoad();
    };
    TitleServices::LogBootstrapStep = [](int step, const std::string& name) { AnalyticsHelper::LogBootstrap(step, name); };
    TitleServices::SetAnalyticsUserId = [](const std::string&) { AnalyticsHelper::SetUserID(); };
    WireNetworkHooks();
    WireServices();
    WireLobbyHooks();
    WireBattleScreens();
}
