/*
 * Keeps the key and application id given to Init in file-level variables, and writes the start
 * record and each event as JSON lines. Init has to come before Start, which reads those variables.
 */
#include "backend/AttributionService.h"

#include "backend/ServiceEventLog.h"

namespace {
std::string sDevKey, sAppId;
}

void AttributionService::Init(const std::string& devKey, const std::string& appId) {
    sDevKey = devKey;
    sAppId = appId;
}

// The key is not written out: only whether one was given.
void AttributionService::Start() {
    AppendServiceEvent(kLogFile, {{"start", {{"appId", sAppId}, {"hasDevKey", !sDevKey.empty()}}}});
}

void AttributionService::LogEvent(const std::string& name, const AttributionValues& values) {
    // An empty value list is written as {}, and a repeated key keeps its last value.
    engine::Json json = engine::Json::object();
    for (const auto& [key, value] : values) json[key] = value;
    AppendServiceEvent(kLogFile, {{"event", name}, {"values", json}});
}
