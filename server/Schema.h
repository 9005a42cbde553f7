// The backend's tables, created when missing.
#pragma once

namespace server {
class Database;
void CreateSchema(Database& db);
}  // namespace server
