// Chests owed to a player across a stop: user data "PendingChests" ({chest id: count}), written by
// PlayerGrants when a reward gives a chest (packages, coupons, daily rewards, achievements) and
// read by the client at login into its owed chests. Opening one takes it off.
#pragma once
#include <map>

#include "server/PlayerStore.h"

namespace server {

std::map<int, int> OwedChests(const PlayerStore& player);
// Takes one owed chest of that id; false, writing nothing, when none is owed.
bool TakeOwedChest(PlayerStore& player, int chestId);

}  // namespace server
