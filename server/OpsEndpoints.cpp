/*
 * Serves the health check and the metrics page over HTTP. Each health request probes the storage,
 * reports the outcome to a shared log that writes only on a change, and answers 200 or 503. Each
 * metrics request builds its page afresh from the call metrics, the front's gauges, the reply
 * cache and the process-wide storage counters. The handlers hold references to the backend and the
 * call metrics, which therefore have to outlive them.
 */
#include "server/OpsEndpoints.h"

#include "server/HttpLibrary.h"

#include <memory>
#include <mutex>

#include "engine/Log.h"
#include "server/BackendServer.h"
#include "server/CallMetrics.h"
#include "server/HealthCheck.h"
#include "server/StorageCounters.h"

namespace server {

namespace {
constexpr const char* kMetricsType = "text/plain; version=0.0.4; charset=utf-8";

// Appends one metric without labels as three lines. Name "x", type "gauge", help "Size." and value
// 3 give "# HELP x Size.", "# TYPE x gauge" and "x 3". The help text is not escaped, so it must
// hold no line break or backslash.
void Family(std::string& out, const char* name, const char* type, const char* help, int64_t value) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
    out += name;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
}

// Logs the turns between reachable and not, once each, however often the balancer asks.
class HealthLog {
public:
    void Saw(bool healthy, const std::string& why) {
        std::lock_guard lock(mMutex);
        // The state starts as healthy, so a first good probe logs nothing and a first failed one
        // logs a warning. The lock keeps the comparison and the update together when probes
        // overlap.
        if (healthy == mHealthy) return;
        mHealthy = healthy;
        if (healthy) engine::Log::Message("Health: the database can be reached again");
        else engine::Log::Warning("Health: the database cannot be reached: " + why);
    }

private:
    std::mutex mMutex;
    bool mHealthy = true;
};
}  // namespace

std::string MetricsText(const BackendServer& backend, const CallMetrics& calls, const FrontGauges& front) {
    std::string out;
    out.reserve(16 * 1024);
    calls.Write(out);
    // A gauge whose function is not set reads as 0, since calling an empty std::function would
    // throw.
    Family(out, "brackmoor_http_open_connections", "gauge", "Connections open to the HTTP front, served or not.",
          front.openConnections ? front.openConnections() : 0);
    Family(out, "brackmoor_http_buffered_request_bytes", "gauge",
          "Bytes held by requests still arriving, over all connections.",
          front.bufferedBytes ? front.bufferedBytes() : 0);
    Family(out, "brackmoor_reply_cache_bytes", "gauge", "Bytes of replies kept for re-sent calls.",
          backend.ReplyCacheBytes());
    const StorageCounters& storage = ProcessStorageCounters();
    // Relaxed loads are enough for separate counters, but the two values need not come from the
    // same instant.
    Family(out, "brackmoor_storage_errors_total", "counter", "Storage errors raised.",
          static_cast<int64_t>(storage.errors.load(std::memory_order_relaxed)));
    Family(out, "brackmoor_storage_retries_total", "counter", "Transactions run again after a conflict.",
          static_cast<int64_t>(storage.retries.load(std::memory_order_relaxed)));
    return out;
}

void AddOpsEndpoints(httplib::Server& http, const BackendServer& backend, const CallMetrics& calls, FrontGauges front) {
    // Shared ownership keeps the log alive as long as the handler, and lets copies of the handler
    // use the same state.
    auto log = std::make_shared<HealthLog>();
    http.Get("/health", [&backend, log](const httplib::Request&, httplib::Response& res) {
        std::string why;
        const bool healthy = backend.StorageReachable(kHealthProbeTimeout, &why);
        log->Saw(healthy, why);
        res.status = healthy ? 200 : 503;
        res.set_header("Cache-Control", "no-store");
        res.set_content(healthy ? "ok\n" : "unavailable\n", "text/plain; charset=utf-8");
    });
    http.Get("/metrics", [&backend, &calls, front = std::move(front)](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(MetricsText(backend, calls, front), kMetricsType);
    });
}

}  // namespace server
