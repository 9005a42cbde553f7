// The player's own weekday, which decides the daily dungeon a start may play. The game sends its
// local date with every daily update ("UpdateInit" "date", ISO 8601 with the UTC offset); the
// backend keeps only that offset (user data "UtcOffsetMinutes") and shifts its own clock by it,
// so the device's clock never decides what day it is.
//
//   RecordUtcOffset(player, args);                      // in "UpdateInit"
//   if (row.Day != PlayerWeekday(player, ctx.NowSeconds())) refuse;
#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

#include "server/PlayerStore.h"

namespace server {

// Minutes east of UTC named at the end of an ISO 8601 date ("+09:00", "-0530", "Z"), clamped to
// -12:00 ... +14:00; 0 when the date is not text or names no offset.
int UtcOffsetMinutesOf(const nlohmann::json& date);

// Keeps the offset of the update's "date".
void RecordUtcOffset(PlayerStore& player, const nlohmann::json& args);

// The weekday (Sunday 0) of a backend moment, UTC.
int WeekdayOf(int64_t unixSeconds);
// The weekday of a backend moment at the player's last recorded offset (UTC when none).
int PlayerWeekday(const PlayerStore& player, int64_t unixSeconds);

}  // namespace server
