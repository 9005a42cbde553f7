// The backend's tables on PostgreSQL (migration 1 of the engine's list).
#pragma once

namespace server {
class PgConnection;
void CreatePgTables(PgConnection& conn);
}  // namespace server
