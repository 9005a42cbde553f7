/*
 * Shapes each user id, property and event into one JSON object and appends it to the log file
 * through AppendServiceEvent.
 */
#include "backend/AnalyticsService.h"

#include "backend/ServiceEventLog.h"

void AnalyticsService::SetUserId(const std::string& userId) { AppendServiceEvent(kLogFile, {{"userId", userId}}); }

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    AppendServiceEvent(kLogFile, {{"userProperty", name}, {"value", value}});
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // Starts as an object so that an event without parameters is written with {} and not null. Two
    // parameters of the same name leave one entry, holding the later value.
    engine::Json values = engine::Json::object();
    for (const auto& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    AppendServiceEvent(kLogFile, {{"event", name}, {"parameters", values}});
}
