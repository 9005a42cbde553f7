// The login calendars' rewards. "UpdateInit" (DailyResetFunctions.h) grants the next day of each
// calendar; the special calendar's day may then be doubled once, on the same backend day, after
// the player watched a video:
//
//   "SpecialDailyRewardDouble" {} -> the special day's reward record again (as "UpdateInit"
//       answers it: totals, what was given, "GetChest" owed, "DailyRewardNum", "Achievement").
//   Refusal (nothing written): ERR_ALREADY_GOT_GIFT when today's reset granted no special day,
//   or that day was doubled already.
#pragma once
#include <nlohmann/json.hpp>

#include "data/QuestRows.h"
#include "server/CloudFunctions.h"
#include "server/QuestProgress.h"

namespace server {

class BackendServer;

// User data: the backend day (BackendDay) whose reset granted a special day, and the day it was
// last doubled.
inline constexpr const char* kSpecialRewardDay = "SpecialDailyRewardDay";
inline constexpr const char* kSpecialRewardDoubledDay = "SpecialDailyRewardDoubledDay";

// Grants one calendar row, counted for the quests, and answers its reward record with
// "DailyRewardNum" = `dayNumber` (the caller adds "Achievement" once the call's counting is done).
nlohmann::json GrantLoginReward(PlayerStore& player, QuestProgress& progress, const DailyRewardProto& row,
                                int dayNumber);

void RegisterLoginRewardFunctions(BackendServer& server);

}  // namespace server
