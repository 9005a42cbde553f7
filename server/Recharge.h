// Virtual currencies that refill over time up to a maximum ("HE" hearts, "PV" tickets).
// Stored as the amount and the moment the unit now refilling started; the refill is worked out
// on every read and stored only when the amount changes, so nothing runs in the background and a
// read writes nothing.
#pragma once
#include <cstdint>

#include "server/TitleConfig.h"

namespace server {

struct StoredCurrency {
    int64_t amount = 0;
    int64_t rechargeFrom = 0;   // unix seconds
};

// The amount at `now`. At or above the maximum the clock waits at `now`, so the first unit
// spent from a full wallet takes a whole period to return.
StoredCurrency ApplyRecharge(StoredCurrency stored, const RechargeRule& rule, int64_t now);

struct RechargeState {
    int64_t max = 0;
    int64_t nextRechargeAt = 0;       // unix seconds; `now` when full
    int64_t secondsToRecharge = 0;    // 0 when full
};

// For an up-to-date stored value.
RechargeState DescribeRecharge(StoredCurrency stored, const RechargeRule& rule, int64_t now);

}  // namespace server
