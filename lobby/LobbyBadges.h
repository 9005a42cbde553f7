// The lobby frame's badges, computed from the player model and the tables.
#pragma once

class UserManager;

namespace LobbyBadges {

// An accrued-payment reward reached and not taken; otherwise, while the daily summon's free
// chests are known, the first of them not taken (none known: off).
bool Store(const UserManager& model);
// The daily dungeon is open for the player's level and plays are left today.
bool Challenge(const UserManager& model);

}  // namespace LobbyBadges
