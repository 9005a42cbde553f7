/*
 * Turns binding and CSV faults into failed outcomes that carry the text line but no asset name,
 * and sends enumeration warnings to the caller's list or, without one, to the log.
 */
#include "data/DataParser.h"

#include "engine/Log.h"

namespace DataParser {

LoadOutcome BindFailure(std::string_view typeName, int line, const BindError& error) {
    return LoadOutcome::Failure({}, line, error.message,
                                "Got error from proto class : " + std::string(typeName) + ", field : " + error.field,
                                error.key);
}

LoadOutcome CsvFailure(const CsvError& error) { return LoadOutcome::Failure({}, error.line, error.text); }

void Warn(std::vector<LoadOutcome>* warnings, int line, BindWarning warning) {
    // The moves leave `warning` spent; use `found` from here on.
    LoadOutcome found = LoadOutcome::Failure({}, line, std::move(warning.message), {}, std::move(warning.key));
    if (warnings) warnings->push_back(std::move(found));
    else engine::Log::Warning(found.Describe());
}

}  // namespace DataParser
