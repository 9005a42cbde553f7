// Stand-in for the analytics service: the user id, user properties and events it is sent,
// each appended as one JSON line to "analytics.jsonl" in the data folder:
//   {"userId": "..."}
//   {"userProperty": "AccountLevel", "value": "3"}
//   {"event": "Stage_12_Start", "parameters": {"AccountLevel": "3"}}
// Parameters keep the order they were given; text parameters are JSON strings, numbers numbers.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t> value;
};

class AnalyticsService {
public:
    static constexpr const char* kLogFile = "analytics.jsonl";

    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
};
