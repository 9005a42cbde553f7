// Whether the process can reach its database now, for GET /health behind a load balancer: each
// engine probes on a connection of its own (Database::Reachable), never through the calls'
// connection or their lock.
#pragma once
#include <chrono>

namespace server {

// How long a probe may wait for the database's locks.
inline constexpr std::chrono::milliseconds kHealthProbeTimeout{1000};

}  // namespace server
