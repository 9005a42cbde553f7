#include "server/BattleEndCheck.h"

#include <string>

#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "server/OpenBattle.h"
#include "server/PlayerStore.h"
#include "server/Protocol.h"

namespace server {

using nlohmann::json;

namespace {

std::optional<CloudResult> Refuse(CloudContext& ctx, const char* function, int code, const std::string& why) {
    PlayerStore& player = ctx.Player();
    CloseOpenBattle(player);
    engine::Log::Warning(std::string(function) + " refused for account " + std::to_string(player.AccountId()) + " (" +
                         player.PlayerId() + "): " + why);
    return CloudResult::ErrorKeepingWrites(code);
}

bool IsString(const json& log, const char* key) { return log.contains(key) && log[key].is_string(); }

}  // namespace

std::optional<CloudResult> RefuseUnloggedEnd(CloudContext& ctx, const json& args, const char* function) {
    const json log = args.is_object() ? args.value("battleLog", json()) : json();
    if (!log.is_object()) return Refuse(ctx, function, GameError::ERR_BATTLE_NOT_VERIFIED, "the end carries no battle log");
    if (!log.contains("v") || !log["v"].is_number_integer() || !IsString(log, "app") || !IsString(log, "tables"))
        return Refuse(ctx, function, GameError::ERR_BATTLE_NOT_VERIFIED, "the battle log names no form, version or tables");
    if (log["v"].get<int>() != kBattleLogFormat || log["app"].get<std::string>() != engine::Application::version ||
        log["tables"].get<std::string>() != DataManager::CurrentSet().Digest)
        return Refuse(ctx, function, GameError::ERR_CLIENT_OUTDATED,
                      "the battle log is of form " + log["v"].dump() + ", version " + log["app"].dump() + ", tables " +
                          log["tables"].dump());
    const json scenes = log.value("scenes", json());
    if (!scenes.is_array() || scenes.empty())
        return Refuse(ctx, function, GameError::ERR_BATTLE_NOT_VERIFIED, "the battle log holds no battle");
    return std::nullopt;
}

}  // namespace server
