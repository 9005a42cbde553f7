// Stand-in for the install-attribution service: started once with its developer key and
// application id, then sent events of text values, each appended as one JSON line to
// "attribution.jsonl" in the data folder:
//   {"start": {"appId": "...", "hasDevKey": true}}
//   {"event": "Ads_Finish_Gold", "values": {"ADS_FINISH": "Gold"}}
// Values keep the order they were given.
#pragma once
#include <string>
#include <utility>
#include <vector>

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

class AttributionService {
public:
    static constexpr const char* kLogFile = "attribution.jsonl";

    static void Init(const std::string& devKey, const std::string& appId);
    static void Start();
    static void LogEvent(const std::string& name, const AttributionValues& values);
};
