/*
 * Words the binder's range and row failures, and writes the scalar values from which the header's
 * AppendValue template builds lists.
 */
#include "data/RowBinding.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"

std::string NumberText(double value) {
    char text[32];
    if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
    // Whole values below 1e15 print without a point or exponent: 100.0 gives "100", while 0.5
    // takes the other branch.
    if (value == std::floor(value) && std::fabs(value) < 1e15) std::snprintf(text, sizeof text, "%.0f", value);
    else std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

// NaN fails both comparisons and so returns empty, in agreement with InRange.
std::string RangeFailure(double value, double least, double greatest) {
    const std::string shown = "The value " + NumberText(value);
    if (value < least) return shown + " is below the least this column allows (" + NumberText(least) + ").";
    if (value > greatest) return shown + " is above the greatest this column allows (" + NumberText(greatest) + ").";
    return {};
}

void LogBindFailure(std::string_view typeName, const BindError& error) {
    if (error.cellLogged) engine::Log::Message(error.cell);
    engine::Log::Error("Got error from proto class : " + std::string(typeName) + ", field : " + error.field);
    engine::Log::Error(error.message);
}

void AppendValue(std::string& out, int value) { out += std::to_string(value); }

void AppendValue(std::string& out, float value) {
    char text[32];
    // The shortest text that reads back as the same float, so differing values never show alike.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.append(text, ec == std::errc() ? end : text);
}

void AppendValue(std::string& out, std::string_view value) {
    // The length goes first, as in "3:a/b", so a '/' inside text cannot pass for a list separator.
    out += std::to_string(value.size());
    out += ':';
    out += value;
}
