// The SQLite engine's health probe: a fresh connection of the probe's own opens the file (never
// creating it) and reads its schema within the timeout. The calls' connection and their lock play
// no part, so a long call never holds a probe up, and a file gone, moved away or unreadable shows
// at once (a restart could not open it either).
#pragma once
#include <chrono>
#include <string>

namespace server {

// An in-memory database (":memory:" or an empty path) lives in the process: always reachable.
// `why`, when given, gets the reason of a failed probe.
bool ProbeSqliteFile(const std::string& path, std::chrono::milliseconds timeout, std::string* why = nullptr);

}  // namespace server
