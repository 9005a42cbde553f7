// GET /health and GET /metrics of brackmoor-server, for a load balancer and a Prometheus scraper.
// Neither needs a session; neither tells anything of a player (counts, sizes and the server's
// own function names only).
//   /health   200 "ok" while the backend reaches its database, 503 "unavailable" otherwise.
//   /metrics  the Prometheus text format 0.0.4: calls by kind, function and outcome, their
//             latency histogram, open connections, request bytes still arriving, the reply
//             cache's bytes, storage errors and retries.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class BackendServer;
class CallMetrics;

// What the HTTP front knows of its connections.
struct FrontGauges {
    std::function<int64_t()> openConnections;
    std::function<int64_t()> bufferedBytes;
};

// The whole /metrics page.
std::string MetricsText(const BackendServer& backend, const CallMetrics& calls, const FrontGauges& front);

// Adds both routes; `backend`, `calls` and `front`'s sources must outlive `http`'s serving.
void AddOpsEndpoints(httplib::Server& http, const BackendServer& backend, const CallMetrics& calls, FrontGauges front);

}  // namespace server
