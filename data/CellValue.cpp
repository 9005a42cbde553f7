#include "data/CellValue.h"

#include <charconv>
#include <cmath>

namespace CellValue {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

Status ParseInt32(std::string_view text, int& value) {
    text = TrimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return Status::Format;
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
    float parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Underflow rounds to zero; overflow is refused like an integer's.
        double wide = 0;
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

std::string OverflowError(std::string_view typeName) {
    return "Value was either too large or too small for " + std::string(typeName == "Single" ? "a " : "an ") +
           std::string(typeName) + ".";
}

std::string StatusText(Status status, std::string_view typeName) {
    return status == Status::Overflow ? OverflowError(typeName) : kFormatError;
}

}  // namespace CellValue
