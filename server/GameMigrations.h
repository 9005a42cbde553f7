// The backend's migrations of stored data, in the order they run (Migrations.h). A new one is
// appended with the next number; none is renumbered or removed once shipped.
#pragma once
#include <span>

#include "server/Migrations.h"

namespace server {

std::span<const Migration> GameMigrations();

}  // namespace server
