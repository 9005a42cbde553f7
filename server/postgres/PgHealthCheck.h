// Whether a PostgreSQL database answers now, for GET /health: a fresh connection of the probe's
// own (the calls' connections play no part, so a long call never holds it up) that must connect
// and answer "SELECT 1" within the timeout.
#pragma once
#include <chrono>
#include <string>

namespace server {

bool ProbePostgres(const std::string& url, std::chrono::milliseconds timeout, std::string* why = nullptr);

}  // namespace server
