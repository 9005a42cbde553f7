/*
 * Works out refills from elapsed time alone, with whole periods counted by integer division. Both
 * functions only compute on the values passed in, so the caller stores the result of the first and
 * hands it to the second.
 */
#include "server/Recharge.h"

#include <algorithm>

namespace server {

StoredCurrency ApplyRecharge(StoredCurrency stored, const RechargeRule& rule, int64_t now) {
    if (stored.amount >= rule.max || rule.secondsPerUnit <= 0) {
        stored.rechargeFrom = now;
        return stored;
    }
    if (now <= stored.rechargeFrom) return stored;
    int64_t gained = (now - stored.rechargeFrom) / rule.secondsPerUnit;
    if (stored.amount + gained >= rule.max) {
        stored.amount = rule.max;
        stored.rechargeFrom = now;
    } else {
        stored.amount += gained;
        // The start moves by whole periods only, so time already waited is kept: at 300 seconds
        // per unit, 700 elapsed seconds give 2 units, move it by 600 and leave 100 counting.
        stored.rechargeFrom += gained * rule.secondsPerUnit;
    }
    return stored;
}

RechargeState DescribeRecharge(StoredCurrency stored, const RechargeRule& rule, int64_t now) {
    RechargeState state{rule.max, now, 0};
    if (stored.amount < rule.max && rule.secondsPerUnit > 0) {
        int64_t elapsed = std::max<int64_t>(0, now - stored.rechargeFrom);
        state.secondsToRecharge = rule.secondsPerUnit - elapsed % rule.secondsPerUnit;
        state.nextRechargeAt = now + state.secondsToRecharge;
    }
    return state;
}

}  // namespace server
