// The countdowns of the package slots, the lobby package and the season pass: "Day - {0}" with
// the days rounded up while two days or more remain, the shared time-span format below that,
// and nothing once the end has passed (each screen shows its own "00:00" then).
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/DateTime.h"

// The days from `now` to `end`, rounded up.
int DaysLeft(engine::DateTime end, engine::DateTime now);
// None once `end` is before `now`.
std::optional<std::string> CountdownContent(engine::DateTime end, engine::DateTime now);
// A store row's local sale time as a local date-time.
engine::DateTime LocalDateTime(std::chrono::local_seconds time);
