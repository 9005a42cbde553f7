// The PostgreSQL engine of PlayerRecords, on the connection of the open transaction.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "server/PlayerRecords.h"

namespace server {

class PgConnection;

std::unique_ptr<PlayerRecords> OpenPgPlayerRecords(PgConnection& conn, int64_t accountId);

}  // namespace server
