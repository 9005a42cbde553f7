/*
 * Fills the numbered items of a format string with arguments rendered by kind and number format.
 * Format copies literal text, parses each item's index, alignment and format, and pads what
 * FormatArgument returns. Numbers go through ParseSpec to FormatInteger or FormatFloating, whose
 * fixed forms first make plain digits and then let FixedForm add separators, sign and percent
 * mark. An empty optional from these helpers means the format does not apply; the public functions
 * turn it into a logged error and return kFormatError in place of the whole result.
 */
#include "engine/Format.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/Invariant.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Both limits stop digit reading before an int can overflow: a number below 1000000 takes one more
// digit, so 9999999 is the largest reached. Digits left over then make the item fail.
constexpr int kIndexLimit = 1000000;
constexpr int kWidthLimit = 1000000;

struct Spec {
    char letter = 0;     // upper case; 0 for the general form
    int precision = -1;  // -1 when none is given
};

// Splits a format into an upper-case letter and an optional precision of at most two digits: "n2"
// gives N and 2, while "F100" is refused for its length. Whether the letter suits the value is
// left to the functions that use it.
std::optional<Spec> ParseSpec(std::string_view format) {
    Spec spec;
    if (format.empty()) return spec;
    char c = format[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z' || format.size() > 3) return std::nullopt;
    spec.letter = c;
    if (format.size() > 1) {
        int precision = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') return std::nullopt;
            precision = precision * 10 + (d - '0');
        }
        spec.precision = precision;
    }
    return spec;
}

// Whether `value` lies exactly halfway between two multiples of 10^-digits. Such a value has
// exactly digits + 1 decimals, and a double has as many decimals as it has binary fraction bits.
bool IsDecimalTie(double value, int digits) {
    // Scaling the mantissa by 2^53 makes it an integer, and its trailing zero bits are not needed
    // for the fraction. For 0.125, frexp gives 0.5 and -2, bits is 2^52, and 53 + 2 - 52 leaves 3
    // fraction bits: a tie at two digits. The value must not be negative, as bits is unsigned.
    int exponent = 0;
    double mantissa = std::frexp(value, &exponent);
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    // Zero must leave here, because __builtin_ctzll is undefined for 0.
    if (bits == 0) return false;
    int fractionBits = 53 - exponent - __builtin_ctzll(bits);
    return fractionBits == digits + 1;
}

// The exact decimal text of a non-negative finite value with `digits` decimals, halves away from zero.
std::string FixedText(double value, int digits) {
    // The largest double has 309 digits before the point; 330 leaves room for those, the point,
    // the extra decimal of a tie and the terminator.
    std::vector<char> buffer(static_cast<std::size_t>(digits) + 330);
    // Ties are handled apart because printf's default rounding takes them to the even digit: 0.125
    // at two digits would print 0.12, where 0.13 is wanted.
    if (!IsDecimalTie(value, digits)) {
        std::snprintf(buffer.data(), buffer.size(), "%.*f", digits, value);
        return buffer.data();
    }
    // A tie: write the one extra decimal (a 5), drop it and carry one into the last kept digit.
    std::snprintf(buffer.data(), buffer.size(), "%.*f", digits + 1, value);
    std::string text = buffer.data();
    text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // Carries from the right: "0.12" becomes "0.13" at once, while 9.5 at no digits leaves "9",
    // which turns to "0" and runs off the front, so a "1" is put before it to give "10".
    int i = static_cast<int>(text.size()) - 1;
    for (; i >= 0; --i) {
        if (text[static_cast<std::size_t>(i)] == '.') continue;
        if (text[static_cast<std::size_t>(i)] == '9') {
            text[static_cast<std::size_t>(i)] = '0';
            continue;
        }
        ++text[static_cast<std::size_t>(i)];
        break;
    }
    if (i < 0) text.insert(text.begin(), '1');
    return text;
}

std::string GroupThousands(std::string_view integerDigits) {
    std::string out;
    std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one with 6 left and one with 3 left, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += integerDigits[i];
    }
    return out;
}

bool AllZeros(std::string_view text) {
    for (char c : text)
        if (c != '0' && c != '.' && c != ',') return false;
    return true;
}

// F, N and P share this: digits of |value|, grouped for N and P, with a sign unless they round to zero.
std::string FixedForm(bool negative, std::string magnitudeText, char letter) {
    std::string integerPart = magnitudeText, fraction;
    if (auto point = magnitudeText.find('.'); point != std::string::npos) {
        integerPart = magnitudeText.substr(0, point);
        fraction = magnitudeText.substr(point);
    }
    std::string body = letter == 'F' ? integerPart : GroupThousands(integerPart);
    body += fraction;
    // The sign is decided on the rounded text, so -0.004 with F2 gives "0.00" and not "-0.00".
    if (negative && !AllZeros(body)) body.insert(body.begin(), '-');
    if (letter == 'P') body += " %";
    return body;
}

// An integer as fixed text: times 10^shift, with `decimals` zeros after the point.
std::string ScaledIntegerText(std::uint64_t magnitude, int decimals, int shift) {
    // Appending zeros as text multiplies without overflowing 64 bits. Zero is kept as a single "0"
    // instead of "000"; 5 with a shift of 2 and two decimals gives "500.00".
    std::string digits = magnitude == 0 ? "0" : std::to_string(magnitude) + std::string(static_cast<std::size_t>(shift), '0');
    if (decimals > 0) digits += '.' + std::string(static_cast<std::size_t>(decimals), '0');
    return digits;
}

// Moves the decimal point of a fixed text two places right ("0.125" -> "12.5").
std::string TimesHundred(const std::string& text) {
    auto point = text.find('.');
    // A text with a point needs at least two decimals here, which FormatFloating ensures by asking
    // for two more than wanted. "0.125" splits into "012" and "5"; the leading zero is then
    // stripped.
    std::string integerPart = point == std::string::npos ? text + "00" : text.substr(0, point) + text.substr(point + 1, 2);
    std::string rest = point == std::string::npos ? "" : text.substr(point + 3);
    auto first = integerPart.find_first_not_of('0');
    integerPart = first == std::string::npos ? "0" : integerPart.substr(first);
    // With no decimals left the point goes too: "0.13" becomes "13".
    return rest.empty() ? integerPart : integerPart + '.' + rest;
}

std::optional<std::string> FormatInteger(bool negative, std::uint64_t magnitude, const Spec& spec) {
    switch (spec.letter) {
        case 0:
        case 'G':
        case 'R':
            if (spec.precision >= 0) return std::nullopt;
            return (negative ? "-" : "") + std::to_string(magnitude);
        case 'D': {
            std::string digits = std::to_string(magnitude);
            // D's precision is a minimum digit count that leaves out the sign: -42 with D5 gives
            // "-00042".
            if (spec.precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
            return (negative ? "-" : "") + digits;
        }
        case 'F':
        case 'N':
        case 'P': {
            int decimals = spec.precision >= 0 ? spec.precision : 2;
            return FixedForm(negative, ScaledIntegerText(magnitude, decimals, spec.letter == 'P' ? 2 : 0), spec.letter);
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> FormatFloating(double value, bool isFloat, const Spec& spec) {
    switch (spec.letter) {
        case 0:
        case 'G':
        case 'R':
            if (spec.precision >= 0) return std::nullopt;
            // A float is narrowed back to its own type so that the float overload of ToInvariant
            // writes it.
            return isFloat ? ToInvariant(static_cast<float>(value)) : ToInvariant(value);
        case 'F':
        case 'N':
        case 'P': {
            // These must return before FixedText, which works on finite values only; they also get
            // no percent mark.
            if (std::isnan(value)) return "NaN";
            if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
            int decimals = spec.precision >= 0 ? spec.precision : 2;
            bool percent = spec.letter == 'P';
            // Percent scales the decimal digits, not the binary value, so 0.125 P1 is exactly 12.5 %.
            std::string text = FixedText(std::fabs(value), decimals + (percent ? 2 : 0));
            if (percent) text = TimesHundred(text);
            return FixedForm(std::signbit(value), text, spec.letter);
        }
        default:
            return std::nullopt;  // D applies to integers only
    }
}

// Text and bool ignore the item's format altogether, so a number format on them is not an error.
std::optional<std::string> FormatArgument(const FormatArg& arg, std::string_view format) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Text:
        case FormatArg::Kind::Bool:
            return arg.Text();
        case FormatArg::Kind::Enum: {
            // For an enum, F means the name like G, not fixed point. A value without a name is
            // written as its number, and a precision such as "D3" is refused.
            if (format.empty() || format == "G" || format == "g" || format == "F" || format == "f") {
                if (!arg.Text().empty()) return arg.Text();
                return (arg.IsNegative() ? "-" : "") + std::to_string(arg.Magnitude());
            }
            if (format != "D" && format != "d") return std::nullopt;
            return (arg.IsNegative() ? "-" : "") + std::to_string(arg.Magnitude());
        }
        case FormatArg::Kind::Integer: {
            auto spec = ParseSpec(format);
            if (!spec) return std::nullopt;
            return FormatInteger(arg.IsNegative(), arg.Magnitude(), *spec);
        }
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double: {
            auto spec = ParseSpec(format);
            if (!spec) return std::nullopt;
            return FormatFloating(arg.Number(), arg.GetKind() == FormatArg::Kind::Float, *spec);
        }
    }
    return std::nullopt;
}

// Counts the bytes that do not continue a UTF-8 sequence, so alignment goes by characters: "é"
// takes two bytes but counts once.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Fail(std::string_view format, std::string_view why) {
    Log::Error("Format: " + std::string(why) + " in \"" + std::string(format) + "\"");
    return std::string(kFormatError);
}

}  // namespace

std::string FormatValue(const FormatArg& arg, std::string_view format) {
    auto text = FormatArgument(arg, format);
    if (!text) return Fail(format, "a number format that does not apply");
    return *text;
}

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    const FormatArg* argv = args.begin();
    const std::size_t argc = args.size();
    const std::size_t len = format.size();
    std::string out;
    std::size_t pos = 0;
    while (true) {
        // Literal text up to the next item.
        while (pos < len) {
            char ch = format[pos++];
            if (ch == '}') {
                if (pos < len && format[pos] == '}') ++pos;
                else return Fail(format, "a stray '}'");
            } else if (ch == '{') {
                if (pos < len && format[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the brace so that pos stays below len; pos equal to len
                    // after the loop then means that the text has ended.
                    --pos;
                    break;
                }
            }
            out += ch;
        }
        if (pos == len) break;

        ++pos;  // past '{'
        if (pos == len || format[pos] < '0' || format[pos] > '9') return Fail(format, "an item without an index");
        int index = 0;
        while (pos < len && format[pos] >= '0' && format[pos] <= '9' && index < kIndexLimit) index = index * 10 + (format[pos++] - '0');
        if (pos == len) return Fail(format, "an unclosed item");
        // Checked before argv is indexed below, and after the digits were capped, so the index is
        // a valid non-negative int.
        if (static_cast<std::size_t>(index) >= argc) return Fail(format, "an index beyond the arguments");
        while (pos < len && format[pos] == ' ') ++pos;

        bool leftAlign = false;
        int width = 0;
        if (pos < len && format[pos] == ',') {
            ++pos;
            while (pos < len && format[pos] == ' ') ++pos;
            if (pos < len && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos == len || format[pos] < '0' || format[pos] > '9') return Fail(format, "a bad alignment");
            while (pos < len && format[pos] >= '0' && format[pos] <= '9' && width < kWidthLimit) width = width * 10 + (format[pos++] - '0');
            while (pos < len && format[pos] == ' ') ++pos;
        }
        if (pos == len) return Fail(format, "an unclosed item");

        std::string itemFormat;
        if (format[pos] == ':') {
            ++pos;
            while (true) {
                if (pos == len) return Fail(format, "an unclosed item");
                char ch = format[pos++];
                if (ch == '{') {
                    if (pos < len && format[pos] == '{') ++pos;
                    else return Fail(format, "a '{' inside an item's format");
                } else if (ch == '}') {
                    // A doubled brace is a literal even here, so in "{0:F1}}" the two closing
                    // braces become part of the format and the item counts as unclosed.
                    if (pos < len && format[pos] == '}') {
                        ++pos;
                    } else {
                        --pos;
                        break;
                    }
                }
                itemFormat += ch;
            }
        }
        // Also catches leftovers after the index or width, as in "{0x}".
        if (format[pos] != '}') return Fail(format, "an unclosed item");
        ++pos;

        auto text = FormatArgument(argv[index], itemFormat);
        if (!text) return Fail(format, "a number format that does not apply");
        std::size_t length = CodePoints(*text);
        // The comparison comes first because the unsigned subtraction would wrap for text longer
        // than the width, which is kept whole. For "{0,-6:N1}" and 2.5, the text "2.5" gets three
        // spaces after it.
        std::string padding = static_cast<std::size_t>(width) > length ? std::string(static_cast<std::size_t>(width) - length, ' ') : "";
        out += leftAlign ? *text + padding : padding + *text;
    }
    return out;
}

}  // namespace engine
