// Number text in the invariant culture, the same on every machine whatever the process locale.
// Printing gives the shortest text that reads back to the same value, in the general form
// ("1.5", "2", "0.1", "1E+15", "1E-05", "NaN", "Infinity"); parsing accepts what the game's
// data and saves hold: surrounding white space, a sign, and for floating values a decimal point,
// thousands separators in the integer part, an exponent, "Infinity" and "NaN".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

std::string ToInvariant(double value);
std::string ToInvariant(float value);

// Each returns false and leaves `out` as it was when the text is not a number of that type
// (or does not fit it). Floating values that overflow read as infinity, as the game's runtime did.
bool TryParseInt(std::string_view text, int& out);
bool TryParseLong(std::string_view text, std::int64_t& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// "True" or "False" in any letter case.
bool TryParseBool(std::string_view text, bool& out);

// The white space that Trim and the parsers skip: space, tab, line feed, vertical tab, form feed, carriage return.
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace engine
