/*
 * Converts numbers and booleans to text and back with std::to_chars and std::from_chars, which
 * take no notice of the locale. Printing takes the shortest scientific digits and lays them out
 * again as fixed or exponent text. Integer parsing hands the trimmed text almost directly to
 * from_chars, while floating parsing first builds a copy that from_chars accepts. The parsers work
 * on local values and assign `out` only on success.
 */
#include "engine/Invariant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// Tab to carriage return are the adjacent codes 9 to 13, so one range covers them.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Folds only ASCII letters, so the result cannot vary with the locale; other bytes must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The general form of the shortest round-trip digits: fixed notation unless the decimal point
// would lie beyond `maxDigits` (at least `minMaxDigits`) or more than three places before the digits.
template <typename F>
std::string GeneralText(F value, int minMaxDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0, so the sign bit has to tell them apart.
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // the conversion cannot run out of room.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));  // "-1.2345e+20"

    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars accepts a minus but no plus, hence the extra step past '+'.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

    int count = static_cast<int>(digits.size());
    // 1234.5 gives digits "12345" and exponent 3, so scale is 4 and the point goes after "1234".
    int scale = exponent + 1;  // digits before the decimal point
    // With a minimum of 15, 1e14 (scale 15) stays fixed and 1e15 (scale 16) becomes "1E+15".
    // Taking the larger of the two limits keeps 1234567890123456 fixed, as it has 16 digits of its
    // own. At the small end 0.0001 has scale -3 and stays fixed; 0.00001 becomes "1E-05".
    if (scale > std::max(count, minMaxDigits) || scale < -3) {
        out += digits[0];
        if (count > 1) out += '.' + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        // 0.05 has digits "5" and scale -1, so one zero goes between the point and the digit.
        out += "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        out += digits + std::string(static_cast<std::size_t>(scale - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(scale)) + '.' + digits.substr(static_cast<std::size_t>(scale));
    }
    return out;
}

template <typename I>
bool ParseInteger(std::string_view text, I& out) {
    text = TrimWhiteSpace(text);
    // from_chars refuses a leading plus, so it is removed here. The digit check then keeps "+-5"
    // from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    }
    if (text.empty()) return false;
    I value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" and "1.5" fail, as does a value too large for the
    // type.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

template <typename F>
bool ParseFloating(std::string_view text, F& out) {
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "Infinity")) {
        out = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "NaN")) {
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
    }

    // Rebuild the number without thousands separators, checking its shape as we go.
    std::string clean = negative ? "-" : "";
    std::size_t i = 0;
    // These counts locate the first nonzero digit, which is needed only when from_chars reports a
    // value out of range.
    int integerDigits = 0, fractionDigits = 0, leadingZeros = 0, fractionZeros = 0;
    bool significant = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ++integerDigits;
            if (c != '0') significant = true;
            if (!significant) ++leadingZeros;
            clean += c;
        } else if (c == ',' && integerDigits > 0) {
            // Group sizes are not checked: "1,2,,3" reads as 123. A comma before the first digit
            // ends the scan and the text is refused.
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        clean += '.';
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            ++fractionDigits;
            if (text[i] != '0') significant = true;
            if (!significant) ++fractionZeros;
            clean += text[i];
        }
    }
    // "5." and ".5" pass, but a lone "." or sign does not.
    if (integerDigits + fractionDigits == 0) return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += 'e';
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            clean += text[i++];
        }
        std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            clean += text[i];
            // The cap keeps a long run of exponent digits from overflowing; this number serves
            // only the out-of-range case, since from_chars reads the exponent from `clean`.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
        }
        if (i == start) return false;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return false;

    F value{};
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    if (result.ptr != clean.data() + clean.size()) return false;
    // from_chars reports overflow and underflow alike and leaves `value` unset, so the power of
    // ten of the first nonzero digit decides. "1e400" gives 400 and infinity; "0.001e-400" gives
    // -3 - 400 = -403 and zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero.
        long magnitude = integerDigits - leadingZeros > 0 ? integerDigits - leadingZeros - 1 + exponent
                                                          : -(fractionZeros + 1) + exponent;
        F size = magnitude >= 0 ? std::numeric_limits<F>::infinity() : F(0);
        value = negative ? -size : size;
    } else if (result.ec != std::errc{}) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The second argument is the least scale at which fixed notation is kept: 1e7 prints as "10000000"
// from a double but "1E+07" from a float.
std::string ToInvariant(double value) { return GeneralText(value, 15); }
std::string ToInvariant(float value) { return GeneralText(value, 7); }

bool TryParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool TryParseLong(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

// Null characters are stripped along with white space here, unlike in the number parsers, so
// TrimWhiteSpace would not do. "1" and "0" are refused.
bool TryParseBool(std::string_view text, bool& out) {
    while (!text.empty() && (IsWhiteSpace(text.front()) || text.front() == '\0')) text.remove_prefix(1);
    while (!text.empty() && (IsWhiteSpace(text.back()) || text.back() == '\0')) text.remove_suffix(1);
    if (EqualsIgnoreCase(text, "True")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "False")) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace engine
