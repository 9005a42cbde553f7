// Composite formatting of the game's texts: "{0}" items replaced by arguments, in the
// invariant culture.
//
//   Format("{0:D2}:{1:D2}", {hours, minutes})   -> "07:05"
//   Format("{0,5}|{1,-4}|", {12, "ab"})         -> "   12|ab  |"
//   Format("{0:N0} gold", {1234567})            -> "1,234,567 gold"
//
// An item is {index[,alignment][:format]}. Numbers take the standard formats D (integers only),
// F, N (thousands separated by ","), P (times 100, then " %") with an optional precision, and G
// or R without one; halves round away from zero on the number's exact value. Texts and booleans
// ignore the format. "{{" and "}}" stand for single braces. A malformed format (an unclosed or
// stray brace, a bad index, an index beyond the arguments, an unknown or misapplied number
// format) yields exactly kFormatError and logs an error.
#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Enum.h"

namespace engine {

inline constexpr std::string_view kFormatError = "Format Error";

class FormatArg {
public:
    enum class Kind { Integer, Float, Double, Bool, Text, Enum };

    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    FormatArg(I value) : mKind(Kind::Integer) {
        SetInteger(value);
    }
    FormatArg(bool value) : mKind(Kind::Bool), mText(value ? "True" : "False") {}
    FormatArg(char value) : mKind(Kind::Text), mText(1, value) {}
    FormatArg(float value) : mKind(Kind::Float), mNumber(value) {}
    FormatArg(double value) : mKind(Kind::Double), mNumber(value) {}
    FormatArg(const char* value) : mKind(Kind::Text), mText(value ? value : "") {}
    FormatArg(std::string_view value) : mKind(Kind::Text), mText(value) {}
    FormatArg(const std::string& value) : mKind(Kind::Text), mText(value) {}
    FormatArg(std::string&& value) : mKind(Kind::Text), mText(std::move(value)) {}
    // An enumeration prints its member name ("D" prints its number); an undeclared value prints its number.
    template <typename E>
        requires std::is_enum_v<E>
    FormatArg(E value) : mKind(Kind::Enum) {
        SetInteger(static_cast<std::underlying_type_t<E>>(value));
        if constexpr (ReflectedEnum<E>) mText = std::string(EnumName(value));
    }

    Kind GetKind() const { return mKind; }
    bool IsNegative() const { return mNegative; }
    std::uint64_t Magnitude() const { return mMagnitude; }  // integers and enumerations
    double Number() const { return mNumber; }               // float and double
    const std::string& Text() const { return mText; }       // texts, booleans, enumeration names

private:
    template <std::integral I>
    void SetInteger(I value) {
        if constexpr (std::is_signed_v<I>) {
            mNegative = value < 0;
            mMagnitude = mNegative ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        } else {
            mMagnitude = static_cast<std::uint64_t>(value);
        }
    }

    Kind mKind;
    bool mNegative = false;
    std::uint64_t mMagnitude = 0;
    double mNumber = 0;
    std::string mText;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(format, {FormatArg(args)...});
}

// One argument formatted with a standard number format ("F1", "N0", "D2", "" for general);
// kFormatError when the format does not apply.
std::string FormatValue(const FormatArg& arg, std::string_view format);

}  // namespace engine
