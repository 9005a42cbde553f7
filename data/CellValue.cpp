/*
 * Turns cell text into numbers, checks text for NUL and bad UTF-8, and words the errors. Both
 * number parsers work alike: trim, try the ParsePlain fast path, and fall back on from_chars for
 * what that path does not take. They report a Status instead of throwing, and StatusText turns it
 * into a message.
 */
#include "data/CellValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace CellValue {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

__attribute__((noinline)) std::string_view TrimSpacesAround(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

inline __attribute__((always_inline)) std::string_view TrimSpaces(std::string_view text) {
    if (text.empty() || (!IsSpace(text.front()) && !IsSpace(text.back()))) return text;  // the common cell
    return TrimSpacesAround(text);
}


}  // namespace

Status ParseInt32(std::string_view text, int& value) {
    text = TrimSpaces(text);
    if (ParsePlainInt(text, value)) return Status::Ok;  // up to nine digits cannot overflow
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus of its own, so without this test "+-5" would pass as -5.
    if (text.empty() || text.front() < '0' || text.front() > '9') return Status::Format;
    // A wider type is needed for the lowest int: "-2147483648" is read as 2147483648, which an int
    // cannot hold, and negated before the range test.
    long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec == std::errc::result_out_of_range) return Status::Overflow;
    if (ec != std::errc() || end != text.data() + text.size()) return Status::Format;
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < -2147483648LL || signedValue > 2147483647LL) return Status::Overflow;
    value = static_cast<int>(signedValue);
    return Status::Ok;
}

Status ParseSingle(std::string_view text, float& value) {
    text = TrimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Plain decimals with an optional exponent; no "inf", "nan" or hexadecimal forms.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) return Status::Format;
    if (ParsePlainSingle(text, value)) {
        if (negative) value = -value;
        return Status::Ok;
    }
    float parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Underflow rounds to zero; overflow is refused like an integer's.
        double wide = 0;
        // from_chars gives the same error at both ends of the range, so the text is read again as
        // a double: "1e-50" is below 1 and becomes zero, "1e50" is not and is refused.
        auto [wend, wec] = std::from_chars(text.data(), text.data() + text.size(), wide);
        if (wec == std::errc() && wend == text.data() + text.size() && std::fabs(wide) < 1.0) {
            value = negative ? -0.0f : 0.0f;
            return Status::Ok;
        }
        return Status::Overflow;
    }
    if (ec != std::errc() || end != text.data() + text.size()) return Status::Format;
    value = negative ? -parsed : parsed;
    return Status::Ok;
}

bool CheckText(std::string_view text, std::string& failure) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        // Eight bytes at a time while they are plain ASCII: no NUL and no high bit.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Subtracting 1 from each byte sets the high bit of a zero byte, and masking with
            // ~word drops bytes that had it already, so nul is nonzero exactly when the word holds
            // a zero byte. The byte-wise code below then finds which one it was.
            const std::uint64_t nul = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
            if ((word & 0x8080808080808080ull) || nul) break;
            p += 8;
        }
        if (p == end) break;
        unsigned char c = *p;
        if (c == 0) {
            failure = "The text holds a NUL character.";
            return false;
        }
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Lead byte: the sequence length and the least code point it may encode (no overlong forms).
        int length = 0;
        std::uint32_t code = 0, least = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, least = 0x10000;
        }
        // A stray continuation byte or a lead byte of 0xF8 and up leaves length at 0 and fails
        // here; the size test keeps the loop from reading past the end.
        bool valid = length > 0 && end - p >= length;
        for (int i = 1; valid && i < length; ++i) {
            valid = (p[i] & 0xC0) == 0x80;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // E2 82 AC gives 2, then 0x82, then 0x20AC, which passes; C0 80 gives 0, less than 0x80,
        // and is refused as overlong. Surrogates are refused too.
        if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            failure = "The text is not valid UTF-8.";
            return false;
        }
        p += length;
    }
    return true;
}

// Returns piece itself when it has no bracket, else a view of scratch, which holds until scratch
// changes. piece must not point into scratch, as that is cleared before piece is copied.
std::string_view WithoutInnerBrackets(std::string_view piece, std::string& scratch) {
    std::size_t at = 0;
    while (at < piece.size() && !IsBracket(piece[at])) ++at;
    if (at == piece.size()) return piece;
    scratch.clear();
    for (char c : piece)
        if (!IsBracket(c)) scratch.push_back(c);
    return scratch;
}

std::string OverflowError(std::string_view typeName) {
    return "Value was either too large or too small for " + std::string(typeName == "Single" ? "a " : "an ") +
           std::string(typeName) + ".";
}

// Meant for failures: Ok would also give the format text.
std::string StatusText(Status status, std::string_view typeName) {
    return status == Status::Overflow ? OverflowError(typeName) : kFormatError;
}

}  // namespace CellValue
