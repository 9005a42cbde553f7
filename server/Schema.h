// The backend's tables, created when missing by the database's engine (MigrationStorage.h).
#pragma once

namespace server {
class Database;
void CreateSchema(Database& db);
}  // namespace server
