/*
 * Keeps the player's running total of paid prices as decimal text, doing the sums in whole cents.
 */
#include "server/AccruedPayment.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/StorePrices.h"

namespace server {

double AccruedPayment(const PlayerStore& player) {
    auto text = player.UserData("AccruePay");
    if (!text) return 0;
    return MoneyPrice(*text).value_or(0);
}

void AddAccruedPayment(PlayerStore& player, double price) {
    // Written as a negation so that NaN is dropped along with zero and negative prices.
    if (!(price > 0)) return;
    // A stored "5.98" and a price of 0.99 give 598 + 99 = 697, stored as "6.97".
    const long long cents = std::llround(AccruedPayment(player) * 100) + std::llround(price * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
    std::string value = text;
    // "5.90" -> "5.9", "6.00" -> "6": the shortest text of the amount.
    while (value.back() == '0') value.pop_back();
    if (value.back() == '.') value.pop_back();
    player.SetUserData("AccruePay", value);
}

}  // namespace server
