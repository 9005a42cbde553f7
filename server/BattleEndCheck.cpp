#include "server/BattleEndCheck.h"

#include <algorithm>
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

// The battle steps 60 times a second of real time at any speed, and not while paused.
constexpr int64_t kStepsPerSecond = 60;
// Stages, dungeons and versus battles have no clock: they end when the waves are cleared or a
// shaman falls, which our tables bring about within minutes. Fifteen minutes a scene is past any
// battle played to its end, yet keeps a replay that runs to the cap within a few seconds.
constexpr int64_t kLongestUntimedSceneSeconds = 15 * 60;
// The reverse battle's clock leaves a moment for its opening and its end.
constexpr int64_t kTimedSceneMarginSeconds = 30;
// An endless battle lasts as long as the shaman holds, but never longer than the time since it
// began (a minute of leeway for the clocks), nor longer than this.
constexpr int64_t kLongestEndlessSeconds = 4 * 3600;

std::string Shortened(const std::string& text) { return text.size() > 200 ? text.substr(0, 200) + "..." : text; }

// The same battle as the replay made ahead: every field alike, and its cap no wider.
bool SameReplay(const json& ahead, const json& now) {
    if (!ahead.is_object() || !now.is_object()) return false;
    json a = ahead, b = now;
    const int64_t aheadCap = a.value("maxSteps", int64_t{0}), nowCap = b.value("maxSteps", int64_t{0});
    a.erase("maxSteps");
    b.erase("maxSteps");
    return a == b && aheadCap <= nowCap;
}

}  // namespace

int64_t MaxReplaySteps(const OpenBattle& battle, int64_t now) {
    const int64_t scenes = battle.continued ? 2 : 1;
    switch (battle.mode) {
        case BattleMode::Reverse: {
            int64_t longestTimeUp = 0;
            for (const auto& [id, item] : DataManager::Items())
                if (item.Type == ItemType::TimeUp) longestTimeUp = std::max<int64_t>(longestTimeUp, item.Value);
            const auto clock = static_cast<int64_t>(DataManager::GameSettings().ReverseGamePlayTime);
            return scenes * (clock + longestTimeUp + kTimedSceneMarginSeconds) * kStepsPerSecond;
        }
        case BattleMode::InfiniteWave: {
            const int64_t since = std::max<int64_t>(0, now - battle.startedAt) + 60;
            return std::min(since, kLongestEndlessSeconds) * kStepsPerSecond;
        }
        case BattleMode::Stage:
        case BattleMode::DailyDungeon:
        case BattleMode::PVP: break;
    }
    return scenes * kLongestUntimedSceneSeconds * kStepsPerSecond;
}

bool EndsOpenBattle(const OpenBattle& battle, const std::string& function, const json& args) {
    struct End {
        const char* function;
        BattleMode mode;
        const char* rowKey;   // none: the mode has no row
    };
    static constexpr End kEnds[] = {{"EndBattle", BattleMode::Stage, "stageId"},
                                    {"EndReverseBattle", BattleMode::Reverse, "reverseId"},
                                    {"EndDailyDungeonBattle", BattleMode::DailyDungeon, "dailyDungeonId"},
                                    {"EndInfiniteWaveBattle", BattleMode::InfiniteWave, nullptr},
                                    {"EndPVPBattle", BattleMode::PVP, nullptr}};
    for (const End& end : kEnds) {
        if (function != end.function) continue;
        if (battle.mode != end.mode) return false;
        if (!end.rowKey) return true;
        return args.is_object() && args.contains(end.rowKey) && args[end.rowKey].is_number_integer() &&
               args[end.rowKey].get<int64_t>() == battle.rowId;
    }
    return false;
}

json ClaimOf(const json& args) {
    json claim = args.is_object() ? args : json::object();
    claim.erase("battleLog");
    return claim;
}

json ReplayRequestOf(const OpenBattle& battle, const json& log, int64_t now) {
    json opponent = nullptr;
    if (battle.opponent)
        opponent = {{"id", battle.opponent->playerId},
                    {"nickname", battle.opponent->nickname},
                    {"skin", battle.opponent->skin},
                    {"point", battle.opponent->points},
                    {"cards", battle.opponent->cards}};
    return {{"mode", static_cast<int>(battle.mode)},
            {"rowId", battle.rowId},
            {"seed", battle.seed},
            {"items", battle.items},
            {"continued", battle.continued},
            {"opponent", std::move(opponent)},
            {"snapshot", battle.snapshot},
            {"log", log},
            {"maxSteps", MaxReplaySteps(battle, now)}};
}

std::optional<CloudResult> RefuseUnverifiedEnd(CloudContext& ctx, const OpenBattle& battle, const json& args,
                                               const char* function) {
    if (auto refused = RefuseUnloggedEnd(ctx, args, function)) return refused;
    BattleVerifier* verifier = ctx.Verifier();
    if (!verifier)
        return Refuse(ctx, function, GameError::ERR_BATTLE_REPLAY_REFUSED, "no battle verifier runs on this backend");
    const json request = ReplayRequestOf(battle, args["battleLog"], ctx.NowSeconds());
    const json claim = ClaimOf(args);
    const ReplayAhead* ahead = ctx.Ahead();
    // Replayed before the call took the writer, unless the open battle changed since.
    const ReplayVerdict verdict =
        ahead && SameReplay(ahead->request, request) ? ahead->verdict : verifier->Replay({request, function, claim});
    if (!verdict.played)
        return Refuse(ctx, function, GameError::ERR_BATTLE_REPLAY_REFUSED,
                      "the replay did not end (" + verdict.why + ": " + verdict.detail + ") after " +
                          std::to_string(verdict.steps) + " steps");
    if (verdict.function != function || verdict.args != claim)
        return Refuse(ctx, function, GameError::ERR_BATTLE_REPLAY_REFUSED,
                      "the replay ended with " + verdict.function + " " + Shortened(verdict.args.dump()) +
                          ", the claim is " + Shortened(claim.dump()));
    engine::Log::Message(std::string(function) + " of account " + std::to_string(ctx.Player().AccountId()) +
                         " replayed in " + std::to_string(verdict.steps) + " steps, " + std::to_string(verdict.micros) +
                         " us");
    return std::nullopt;
}

std::optional<LogFault> FaultOfLog(const json& args) {
    const json log = args.is_object() ? args.value("battleLog", json()) : json();
    if (!log.is_object()) return LogFault{GameError::ERR_BATTLE_NOT_VERIFIED, "the end carries no battle log"};
    if (!log.contains("v") || !log["v"].is_number_integer() || !IsString(log, "app") || !IsString(log, "tables"))
        return LogFault{GameError::ERR_BATTLE_NOT_VERIFIED, "the battle log names no form, version or tables"};
    if (log["v"].get<int>() != kBattleLogFormat || log["app"].get<std::string>() != engine::Application::version ||
        log["tables"].get<std::string>() != DataManager::CurrentSet().Digest)
        return LogFault{GameError::ERR_CLIENT_OUTDATED, "the battle log is of form " + log["v"].dump() + ", version " +
                                                            log["app"].dump() + ", tables " + log["tables"].dump()};
    const json scenes = log.value("scenes", json());
    if (!scenes.is_array() || scenes.empty())
        return LogFault{GameError::ERR_BATTLE_NOT_VERIFIED, "the battle log holds no battle"};
    return std::nullopt;
}

std::optional<CloudResult> RefuseUnloggedEnd(CloudContext& ctx, const json& args, const char* function) {
    if (auto fault = FaultOfLog(args)) return Refuse(ctx, function, fault->code, fault->why);
    return std::nullopt;
}

}  // namespace server
