// The stand-ins of the analytics and attribution services keep what they are sent as one JSON
// object a line, appended to a file in the data folder.
#pragma once
#include <string>

#include "engine/Json.h"

// Appends the object to <data folder>/<fileName>; a failed write is logged, never thrown.
void AppendServiceEvent(const std::string& fileName, const engine::Json& line);
