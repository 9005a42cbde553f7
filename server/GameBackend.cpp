/*
 * Assembles a runnable backend: loads the static tables if the process has none yet, reads the
 * optional title configuration, completes the verifier's arguments, constructs the server,
 * registers the cloud functions and then runs EnsurePvpBots through Administer. The options must
 * be complete before the server is constructed, because they are moved into it. Tables that fail
 * to load and a configuration that is not JSON end the work early with null and a text in error.
 */
#include "server/GameBackend.h"

#include <filesystem>

#include "data/DataManager.h"
#include "engine/Files.h"
#include "server/AccountFunctions.h"
#include "server/AutoClearFunctions.h"
#include "server/BattleExtraFunctions.h"
#include "server/BattleStartFunctions.h"
#include "server/BellStoreFunctions.h"
#include "server/CardFunctions.h"
#include "server/CouponFunctions.h"
#include "server/DeckFunctions.h"
#include "server/SynthesisFunctions.h"
#include "server/HiddenPackageFunctions.h"
#include "server/InfiniteWaveFunctions.h"
#include "server/LobbyChestFunctions.h"
#include "server/LoginRewards.h"
#include "server/ModeEndFunctions.h"
#include "server/ModeStartFunctions.h"
#include "server/OwedChestFunctions.h"
#include "server/ProfileFunctions.h"
#include "server/PurchaseFunctions.h"
#include "server/PvpBots.h"
#include "server/PvpFunctions.h"
#include "server/QuestClaimFunctions.h"
#include "server/RechargeFunctions.h"
#include "server/ResultRewardFunctions.h"
#include "server/SeasonRewardFunctions.h"
#include "server/ShamanPassFunctions.h"
#include "server/StageEndFunctions.h"
#include "server/StageItemFunctions.h"
#include "server/StoreFunctions.h"

namespace server {

// Hands the server to one module after another, and each adds its own handlers by name, as
// RegisterDeckFunctions does. A new module needs its line here before the server made below has
// its functions.
void RegisterGameFunctions(BackendServer& backend) {
    RegisterAccountFunctions(backend);
    RegisterBattleStartFunctions(backend);
    RegisterModeStartFunctions(backend);
    RegisterStageEndFunctions(backend);
    RegisterModeEndFunctions(backend);
    RegisterBattleExtraFunctions(backend);
    RegisterResultRewardFunctions(backend);
    RegisterPvpFunctions(backend);
    RegisterSeasonRewardFunctions(backend);
    RegisterDeckFunctions(backend);
    RegisterCardFunctions(backend);
    RegisterSynthesisFunctions(backend);
    RegisterOwedChestFunctions(backend);
    RegisterLobbyChestFunctions(backend);
    RegisterHiddenPackageFunctions(backend);
    RegisterPurchaseFunctions(backend);
    RegisterAutoClearFunctions(backend);
    RegisterStageItemFunctions(backend);
    RegisterStoreFunctions(backend);
    RegisterRechargeFunctions(backend);
    RegisterBellStoreFunctions(backend);
    RegisterShamanPassFunctions(backend);
    RegisterInfiniteWaveFunctions(backend);
    RegisterProfileFunctions(backend);
    RegisterDailyQuestFunctions(backend);
    RegisterGrowQuestFunctions(backend);
    RegisterAchievementFunctions(backend);
    RegisterLoginRewardFunctions(backend);
    RegisterCouponFunctions(backend);
}

std::unique_ptr<BackendServer> CreateGameBackend(BackendOptions options, const std::string& assetsDir, std::string& error) {
    namespace fs = std::filesystem;
    // DataManager holds the tables for the whole process, so a second backend reuses those already
    // there, and assetsDir is then not consulted for them.
    if (!DataManager::HasData()) {
        LoadOutcome outcome = DataManager::StaticLoadProtoData(fs::path(assetsDir) / "bundles" / "GameDatas");
        if (!outcome.ok) {
            error = "the game data tables could not be loaded: " + outcome.Describe();
            return nullptr;
        }
    }
    fs::path configPath = fs::path(assetsDir) / "backend" / "title.json";
    // A file that cannot be read is no error: options.config stays as the caller passed it. One
    // that parses replaces the caller's config.
    if (auto text = engine::ReadFile(configPath)) {
        // The false argument turns parse exceptions off, so malformed text arrives as a discarded
        // value.
        nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) {
            error = configPath.string() + " is not JSON";
            return nullptr;
        }
        options.config = TitleConfig::FromJson(json);
    }
    // The verifier replays on the same tables and maps.
    if (!options.verifierPath.empty() && options.verifierArguments.empty())
        options.verifierArguments = {"--assets", assetsDir};
    // The options are moved from here on, so nothing below may read them.
    auto backend = std::make_unique<BackendServer>(std::move(options));
    RegisterGameFunctions(*backend);
    backend->Administer(EnsurePvpBots);
    return backend;
}

}  // namespace server
