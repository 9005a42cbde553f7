// What an end call must carry before our backend grants anything for the battle it ends: the
// battle's input log ("battleLog", battle/BattleInputLog.h), of the client version and the tables
// this backend runs, so that the battle can be played again from its dealt seed.
//
//   if (auto refused = RefuseUnloggedEnd(ctx, args, "EndBattle")) return *refused;
//
// An end with no readable log is refused with ERR_BATTLE_NOT_VERIFIED; a log of another version
// or table set with ERR_CLIENT_OUTDATED (the client must update; it is never replayed). Either
// closes the open battle as failed (that write stands, nothing is granted) and is logged with the
// account.
#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "server/CloudFunctions.h"

namespace server {

// The log form this backend reads (BattleLog::kFormat of the client it is built with).
inline constexpr int kBattleLogFormat = 1;

std::optional<CloudResult> RefuseUnloggedEnd(CloudContext& ctx, const nlohmann::json& args, const char* function);

}  // namespace server
