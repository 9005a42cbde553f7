// What an end call must carry, and what it must replay to, before our backend grants anything for
// the battle it ends:
//
//   if (auto refused = RefuseUnverifiedEnd(ctx, *battle, args, "EndBattle")) return *refused;
//
// First the battle's input log ("battleLog", battle/BattleInputLog.h): an end with no readable log
// is refused with ERR_BATTLE_NOT_VERIFIED; a log of another version or table set with
// ERR_CLIENT_OUTDATED (the client must update; it is never replayed). Then the battle is played
// again from the open battle's seed and snapshot with that log (BattleVerifier.h), and the end
// call the replayed client made must be the claimed one (its arguments but "battleLog"): a
// different end, a log that does not end, a step cap passed or an input the battle would not take
// is refused with ERR_BATTLE_REPLAY_REFUSED. Every refusal closes the open battle as failed (that
// write stands, nothing is granted) and is logged with the account.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/BattleVerifier.h"
#include "server/CloudFunctions.h"
#include "server/OpenBattle.h"

namespace server {

// The log form this backend reads (BattleLog::kFormat of the client it is built with).
inline constexpr int kBattleLogFormat = 1;

// What is wrong with the end's log before any replay: its code and the reason for the log.
struct LogFault {
    int code;
    std::string why;
};
std::optional<LogFault> FaultOfLog(const nlohmann::json& args);
// Only the log's form, version and tables (no replay).
std::optional<CloudResult> RefuseUnloggedEnd(CloudContext& ctx, const nlohmann::json& args, const char* function);

// The log checks, then the replay compared with the claim.
std::optional<CloudResult> RefuseUnverifiedEnd(CloudContext& ctx, const OpenBattle& battle, const nlohmann::json& args,
                                               const char* function);

// The replay request for the open battle and the end's log; `now` bounds an endless battle's steps.
nlohmann::json ReplayRequestOf(const OpenBattle& battle, const nlohmann::json& log, int64_t now);
// The most steps a replay of the battle may play, all its scenes together.
int64_t MaxReplaySteps(const OpenBattle& battle, int64_t now);
// The end call as claimed: its arguments but "battleLog".
nlohmann::json ClaimOf(const nlohmann::json& args);

// Whether `function` is the end of the open battle, as its arguments name it (the end's own check
// comes later; this one spares a replay of an end that will be refused anyway).
bool EndsOpenBattle(const OpenBattle& battle, const std::string& function, const nlohmann::json& args);

// A replay the backend made before the call took the writer, for the open battle it read then.
// The end uses it when the open battle is still the same one; otherwise it replays again.
struct ReplayAhead {
    nlohmann::json request;
    ReplayVerdict verdict;
};

}  // namespace server
