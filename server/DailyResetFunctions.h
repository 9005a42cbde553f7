// "UpdateInit", the daily reset: at most once per backend day it rolls today's quests and
// card shop, grants the next day of each login calendar, refills the daily-dungeon plays and
// the versus tickets and unlocks the next growth-quest day. Another call on the same day is
// refused with ERR_NOT_UPDATE_DAY, which the game takes silently.
//
// A backend day is a UTC calendar day of the backend's clock. The day of the last reset is
// kept in the user data "DailyResetDay" (days since 1970-01-01). Of the game's "date" only its
// UTC offset is kept, for the player's weekday (PlayerWeekday.h). The reset also completes the
// endless-wave milestone records ("InfiniteWaveInfo") with a record for every table row.
#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/CloudFunctions.h"

namespace server {

// Days since 1970-01-01 (UTC) of a moment.
int64_t BackendDay(int64_t unixSeconds);

CloudResult UpdateInit(CloudContext& ctx, const nlohmann::json& args);

}  // namespace server
