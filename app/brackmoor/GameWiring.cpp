#include "GameWiring.h"

#include <filesystem>
#include <memory>
#include <random>

#include "backend/AdsManager.h"
#include "backend/AnalyticsHelper.h"
#include "backend/IAPManager.h"
#include "backend/LiveSaveRecords.h"
#include "backend/TitleServices.h"
#include "battle/BattleInfoBase.h"
#include "battle/DeveloperBattleStart.h"
#include "engine/Files.h"
#include "framework/GameInstanceManager.h"
#include "units/UnitWiring.h"

namespace {

// A desktop has no hardware id to hand out: an identifier drawn once per data folder stands in
// for it.
std::string DeviceIdentifier(const std::string& dataDir) {
    auto file = std::filesystem::path(dataDir) / "device-id";
    if (auto text = engine::ReadFile(file); text && text->size() == 32) return *text;
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
    engine::WriteFile(file, id);
    return id;
}

}  // namespace

void WireGame(const std::string& dataDir) {
    WireUnits();
    TitleServices::MakeStageBattle = [](const StageProto& stage) -> std::shared_ptr<BattleInfoBase> {
        return std::make_shared<StageBattleInfo>(stage);
    };
    TitleServices::TakeOverFinishedTitle = [] { return DeveloperBattleStart::TakeOverTitle(); };
    std::string device = DeviceIdentifier(dataDir);
    TitleServices::DeviceUniqueIdentifier = [device] { return device; };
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
}
