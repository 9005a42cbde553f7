// The real money a player has spent in total: user data "AccruePay", decimal text ("5.98"). Each
// granted paid purchase adds its store row's price (PurchaseFunctions.cpp); the accrued-payment
// tiers unlock against it ("GetAccruePayItem").
#pragma once

#include "server/PlayerStore.h"

namespace server {

// The stored total; 0 when absent or unreadable.
double AccruedPayment(const PlayerStore& player);
// Adds a price (> 0), kept to whole cents so that many small prices add up exactly.
void AddAccruedPayment(PlayerStore& player, double price);

}  // namespace server
