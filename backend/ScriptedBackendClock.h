// The in-process backend's clock in scripted runs (--input): it starts at a fixed moment and
// moves on with the game's own unscaled time (its fixed steps), so two runs of one script, headless
// or in a window, see the same backend times (days, weekdays, recharges, battle lengths) and get
// the same answers.
#pragma once
#include <cstdint>

#include "server/Clock.h"

class ScriptedBackendClock final : public server::Clock {
public:
    // 2026-03-10 12:00:00 UTC, a Tuesday far from any weekly season reset.
    static constexpr int64_t kStart = 1773144000;

    server::TimePoint Now() const override;
};
