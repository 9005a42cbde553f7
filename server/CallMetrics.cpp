/*
 * Turns a reply envelope into an outcome and keeps counters for each function, printed as
 * Prometheus text. The constructor builds the whole set of series, Record finds one of them and
 * adds to its atomics, and Write walks them in the order they were made. Neither the vector nor
 * the maps change after construction, which is why Record and Write can run at once without a
 * lock. mSeries owns the series, while mByName and mOther hold plain pointers to them.
 */
#include "server/CallMetrics.h"

#include <algorithm>
#include <cstdio>

namespace server {

using nlohmann::json;
using namespace std::string_view_literals;

namespace {
constexpr std::array<std::string_view, 4> kKindLabels = {"login", "call", "cloud", "none"};
constexpr std::string_view kOtherName = "other";

// The slot indexes kKindLabels, mByName and mOther alike, so all of them must keep this order.
// Slot 3 is "none" and also takes a value outside the enum.
size_t KindSlot(std::optional<protocol::CallKind> kind) {
    if (!kind) return 3;
    switch (*kind) {
        case protocol::CallKind::Login: return 0;
        case protocol::CallKind::Standard: return 1;
        case protocol::CallKind::Cloud: return 2;
    }
    return 3;
}

// Nine significant digits always fit the buffer, and a bound such as 0.0005 prints as written. A
// negative result from snprintf appends nothing.
void AppendNumber(std::string& out, double value) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.9g", value);
    out.append(text, static_cast<size_t>(std::max(0, n)));
}
}  // namespace

// The atomics make a series impossible to copy or move, so each lives behind its own unique_ptr
// and keeps its address while mSeries grows.
struct CallMetrics::Series {
    size_t kind = 3;
    std::string name;
    std::array<std::atomic<uint64_t>, kCallOutcomeNames.size()> outcomes{};
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets{};   // not cumulative; the last is +Inf
    // Whole nanoseconds allow a plain integer add; Write divides by 1e9 to print seconds.
    std::atomic<uint64_t> nanoseconds{0};
};

// Reads without allocating: the keys are looked up as views.
CallOutcome OutcomeOf(const json& reply) {
    if (!reply.is_object()) return CallOutcome::Failed;
    auto ok = reply.find(std::string_view(protocol::kOk));
    // A missing or non-boolean flag counts as not ok. Of those replies only the error named
    // "InternalError" is Failed; any other, even one without an error object, is Refused.
    if (ok == reply.end() || !ok->is_boolean() || !ok->get<bool>()) {
        auto error = reply.find(std::string_view(protocol::kError));
        if (error != reply.end() && error->is_object()) {
            auto name = error->find("name"sv);
            // get_ref borrows the stored string without a copy, but throws on another type, so
            // is_string must be tested first.
            if (name != error->end() && name->is_string() && name->get_ref<const std::string&>() == "InternalError")
                return CallOutcome::Failed;
        }
        return CallOutcome::Refused;
    }
    // A cloud function's answer rides in the data: a script failure or its own game error.
    auto data = reply.find(std::string_view(protocol::kData));
    if (data == reply.end() || !data->is_object()) return CallOutcome::Ok;
    if (auto failure = data->find("Error"sv); failure != data->end() && failure->is_object()) {
        auto name = failure->find("Error"sv);
        // An unknown function arrives inside an ok reply, so it has to be told apart here from a
        // script that really failed.
        const bool notFound = name != failure->end() && name->is_string() &&
                              name->get_ref<const std::string&>() == "CloudScriptNotFound";
        return notFound ? CallOutcome::Refused : CallOutcome::Failed;
    }
    // Only the presence of the code matters; its value is not read.
    if (auto result = data->find("FunctionResult"sv); result != data->end() && result->is_object() &&
                                                    result->contains("cloudScriptErrorCode"sv))
        return CallOutcome::GameError;
    return CallOutcome::Ok;
}

CallMetrics::CallMetrics(const CallNames& names) {
    auto add = [this](size_t kind, std::string_view name) {
        // A name listed twice keeps its first series. Without this test emplace would ignore the
        // second, leaving a series that no lookup reaches.
        if (mByName[kind].count(name)) return;
        auto series = std::make_unique<Series>();
        series->kind = kind;
        series->name = std::string(name);
        // The pointer taken here stays good after the move below, which hands over ownership but
        // leaves the object in place.
        mByName[kind].emplace(series->name, series.get());
        mSeries.push_back(std::move(series));
    };
    // Same order as KindSlot. The fourth map stays empty, so a call of no known kind ends in
    // mOther[3] whatever its name.
    const std::array<const std::vector<std::string>*, 3> lists = {&names.login, &names.standard, &names.cloud};
    for (size_t kind = 0; kind < lists.size(); ++kind) {
        std::vector<std::string> sorted = *lists[kind];
        std::sort(sorted.begin(), sorted.end());
        for (const auto& name : sorted) add(kind, name);
    }
    // "other" last in each kind, and never shadowing a function of that name.
    for (size_t kind = 0; kind < mOther.size(); ++kind) {
        auto series = std::make_unique<Series>();
        series->kind = kind;
        series->name = std::string(kOtherName);
        mOther[kind] = series.get();
        mSeries.push_back(std::move(series));
    }
}

// Defined here because deleting a Series needs its full type, which the header only declares.
CallMetrics::~CallMetrics() = default;

// The map's transparent comparison takes the view directly, so no string is built. The constructor
// fills mOther for every slot, so there is always a series to return.
CallMetrics::Series& CallMetrics::Find(std::optional<protocol::CallKind> kind, std::string_view name) {
    const size_t slot = KindSlot(kind);
    const auto& byName = mByName[slot];
    auto it = byName.find(name);
    return it == byName.end() ? *mOther[slot] : *it->second;
}

void CallMetrics::Record(std::optional<protocol::CallKind> kind, std::string_view name, CallOutcome outcome,
                         std::chrono::steady_clock::duration elapsed) {
    Series& series = Find(kind, name);
    series.outcomes[static_cast<size_t>(outcome)].fetch_add(1, std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // lower_bound gives the first bound not below the time, so a time equal to a bound belongs to
    // that bound's bucket. For example 0.003 s goes to index 3 (bound 0.005), and 12 s passes all
    // 14 bounds and goes to index 14, the +Inf bucket.
    const auto bucket = static_cast<size_t>(std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) - kBuckets.begin());
    series.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    // A negative time is taken as 0, since the cast to unsigned would turn it into a huge amount.
    series.nanoseconds.fetch_add(static_cast<uint64_t>(std::max<int64_t>(0, nanoseconds)), std::memory_order_relaxed);
}

// Works on one source character at a time, so a backslash added by an escape is never escaped
// again.
void AppendLabelValue(std::string& out, std::string_view value) {
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
}

void CallMetrics::Write(std::string& out) const {
    // A scrape reads each counter once; counts taken while calls go on may differ by the calls in
    // flight, as Prometheus allows.
    struct Taken {
        // Borrowed from mSeries, which outlives this call and does not change.
        const Series* series;
        std::array<uint64_t, kCallOutcomeNames.size()> outcomes;
        std::array<uint64_t, kBuckets.size() + 1> buckets;
        uint64_t nanoseconds;
    };
    std::vector<Taken> taken;
    for (const auto& series : mSeries) {
        Taken t{series.get(), {}, {}, series->nanoseconds.load(std::memory_order_relaxed)};
        uint64_t total = 0;
        for (size_t i = 0; i < t.outcomes.size(); ++i) total += t.outcomes[i] = series->outcomes[i].load(std::memory_order_relaxed);
        for (size_t i = 0; i < t.buckets.size(); ++i) t.buckets[i] = series->buckets[i].load(std::memory_order_relaxed);
        // A series with no outcome yet is left out of both families, so names never called take no
        // space in the text.
        if (total > 0) taken.push_back(t);
    }
    auto labels = [&out](const Series& series) {
        out += "kind=\"";
        out += kKindLabels[series.kind];
        out += "\",function=\"";
        AppendLabelValue(out, series.name);
        out += '"';
    };

    out += "# HELP brackmoor_calls_total Backend calls answered, by kind, function and outcome.\n";
    out += "# TYPE brackmoor_calls_total counter\n";
    for (const auto& t : taken) {
        // Outcomes still at zero are written too, so all four lines of a function appear together.
        for (size_t i = 0; i < t.outcomes.size(); ++i) {
            out += "brackmoor_calls_total{";
            labels(*t.series);
            out += ",outcome=\"";
            out += kCallOutcomeNames[i];
            out += "\"} ";
            out += std::to_string(t.outcomes[i]);
            out += '\n';
        }
    }

    out += "# HELP brackmoor_call_duration_seconds Time from a request's arrival at the backend to its reply.\n";
    out += "# TYPE brackmoor_call_duration_seconds histogram\n";
    for (const auto& t : taken) {
        // Stored buckets count separately but Prometheus expects running totals: 2 calls in the
        // first and 3 in the second print as 2 and then 5.
        uint64_t cumulative = 0;
        for (size_t i = 0; i < t.buckets.size(); ++i) {
            cumulative += t.buckets[i];
            out += "brackmoor_call_duration_seconds_bucket{";
            labels(*t.series);
            out += ",le=\"";
            if (i < kBuckets.size()) AppendNumber(out, kBuckets[i]);
            else out += "+Inf";
            out += "\"} ";
            out += std::to_string(cumulative);
            out += '\n';
        }
        out += "brackmoor_call_duration_seconds_sum{";
        labels(*t.series);
        out += "} ";
        AppendNumber(out, static_cast<double>(t.nanoseconds) / 1e9);
        out += "\nbrackmoor_call_duration_seconds_count{";
        labels(*t.series);
        out += "} ";
        // The loop has added the +Inf bucket by now, so the count equals the last bucket line even
        // if the outcomes, read separately, differ.
        out += std::to_string(cumulative);
        out += '\n';
    }
}

}  // namespace server
