// Counts of the backend's calls for GET /metrics: by kind, function name and outcome, with a
// latency histogram per function on fixed buckets.
//
// The series are fixed when the counter is made, from the names the server itself answers to
// (login types, standard calls, registered cloud functions); any other name a client sends is
// counted under "other", so no client can grow the set. Recording is a map lookup without
// allocation and a few relaxed atomic adds, safe from every worker at once.
//
//   CallMetrics metrics(backend.CallNames());
//   metrics.Record(kind, name, OutcomeOf(reply), elapsed);
//   metrics.Write(text);   // the Prometheus text of the calls
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Protocol.h"

namespace server {

// What became of a call, as its reply tells.
enum class CallOutcome {
    Ok,          // answered with its result
    GameError,   // a cloud function's own refusal (a game error code)
    Refused,     // turned away by the service: malformed, no session, unknown function, a bound reached...
    Failed,      // the server failed: an exception, a storage error, a failed script
};
inline constexpr std::array<std::string_view, 4> kCallOutcomeNames = {"ok", "game_error", "refused", "failed"};

// Reads the outcome from a reply envelope (server/Protocol.h).
CallOutcome OutcomeOf(const nlohmann::json& reply);

// The names the server answers to, per kind.
struct CallNames {
    std::vector<std::string> login;
    std::vector<std::string> standard;
    std::vector<std::string> cloud;
};

class CallMetrics {
public:
    // Upper bounds of the latency buckets, in seconds (+Inf follows).
    static constexpr std::array<double, 14> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,    0.25,  0.5,    1,     2.5,  5,     10};

    explicit CallMetrics(const CallNames& names);
    ~CallMetrics();
    CallMetrics(const CallMetrics&) = delete;
    CallMetrics& operator=(const CallMetrics&) = delete;

    // `kind` none: a request whose kind could not be told.
    void Record(std::optional<protocol::CallKind> kind, std::string_view name, CallOutcome outcome,
                std::chrono::steady_clock::duration elapsed);

    // Appends the calls' families: every outcome of each function called at least once.
    void Write(std::string& out) const;

private:
    struct Series;
    Series& Find(std::optional<protocol::CallKind> kind, std::string_view name);

    std::vector<std::unique_ptr<Series>> mSeries;   // in the order written
    // Per kind (login, call, cloud, none): the named series and the one for any other name.
    std::array<std::map<std::string, Series*, std::less<>>, 4> mByName;
    std::array<Series*, 4> mOther{};
};

// Appends a label value with Prometheus' escapes (backslash, quote, newline).
void AppendLabelValue(std::string& out, std::string_view value);

}  // namespace server
