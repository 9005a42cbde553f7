// Conversion of one cell to a field's type. Numbers are read invariant of locale and may
// carry white space around them; text is kept as it is.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/ListCell.h"
#include "data/TextCell.h"
#include "engine/Enum.h"

namespace CellValue {

// The name of a type as the compiler spells it ("ClassType" for a game enumeration).
template <typename T>
constexpr std::string_view TypeNameOf() {
    std::string_view f = __PRETTY_FUNCTION__;
    std::size_t start = f.find("T = ") + 4;
    std::size_t end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}

enum class Status { Ok, Format, Overflow };

// The common short decimal ("1250.5", no sign, no space, no exponent): an exact mantissa below
// 2^24 divided by an exact power of ten rounds correctly, so it equals the full conversion.
// False for anything else.
inline bool ParsePlainSingle(std::string_view text, float& value) {
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    if (text.size() > 18) return false;  // the mantissa below cannot overflow
    const char* p = text.data();
    const char* const end = p + text.size();
    auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    unsigned long long mantissa = 0;
    const char* const whole = p;
    while (p < end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    std::ptrdiff_t digits = p - whole;
    std::ptrdiff_t fractionDigits = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        while (p < end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fractionDigits = p - fraction;
        digits += fractionDigits;
    }
    if (p != end || digits == 0 || mantissa >= (1u << 24) || fractionDigits > 10) return false;
    value = static_cast<float>(mantissa) / kPowers[fractionDigits];
    return true;
}

// One to nine plain digits, the common integer cell (no sign, no space: those take ParseInt32).
inline bool ParsePlainInt(std::string_view text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    int number = 0;
    for (char c : text) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9) return false;
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

Status ParseInt32(std::string_view text, int& value);
Status ParseSingle(std::string_view text, float& value);

inline const std::string kFormatError = "Input string was not in a correct format.";

// Text cells must be valid UTF-8 without NUL characters (a damaged or binary file otherwise
// reaches every screen that shows the text); false with the failure text.
bool CheckText(std::string_view text, std::string& failure);
std::string OverflowError(std::string_view typeName);
std::string StatusText(Status status, std::string_view typeName);

// Converter<T>::Name is the field type's name in messages; Convert fills the value
// from a non-empty cell or returns false with the failure text.
template <typename T, typename = void>
struct Converter;

template <>
struct Converter<int> {
    static constexpr std::string_view Name = "Int32";
    static bool Convert(std::string_view cell, int& value, std::string& failure) {
        if (ParsePlainInt(cell, value)) return true;
        Status s = ParseInt32(cell, value);
        if (s == Status::Ok) return true;
        failure = StatusText(s, Name);
        return false;
    }
};

template <>
struct Converter<float> {
    static constexpr std::string_view Name = "Single";
    static bool Convert(std::string_view cell, float& value, std::string& failure) {
        if (ParsePlainSingle(cell, value)) return true;
        Status s = ParseSingle(cell, value);
        if (s == Status::Ok) return true;
        failure = StatusText(s, Name);
        return false;
    }
};

template <>
struct Converter<std::string> {
    static constexpr std::string_view Name = "String";
    static bool Convert(std::string_view cell, std::string& value, std::string& failure) {
        if (!CheckText(cell, failure)) return false;
        value.assign(cell);
        return true;
    }
};

// Texts of a table's rows: kept in the table's arena when the binder gives one.
template <>
struct Converter<TextCell> {
    static constexpr std::string_view Name = "String";
    static bool Convert(std::string_view cell, TextCell& value, ListArena& lists, std::string& failure) {
        if (!CheckText(cell, failure)) return false;
        value = TextCell::Kept(cell, lists);
        return true;
    }
    static bool Convert(std::string_view cell, TextCell& value, std::string& failure) {
        if (!CheckText(cell, failure)) return false;
        value = TextCell(cell);
        return true;
    }
};

// A text read in place (a view into the table's text, for a value that is not kept).
template <>
struct Converter<std::string_view> {
    static constexpr std::string_view Name = "String";
    static bool Convert(std::string_view cell, std::string_view& value, std::string& failure) {
        if (!CheckText(cell, failure)) return false;
        value = cell;
        return true;
    }
};

// Enumerations are stored as their integer values, kept whether or not a member has that value
// (a table may carry a value newer than this build); the binder warns about such a cell.
template <typename E>
struct Converter<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr std::string_view Name = TypeNameOf<E>();
    static bool Convert(std::string_view cell, E& value, std::string& failure) {
        int number = 0;
        Status s = ParseInt32(cell, number);
        if (s != Status::Ok) {
            failure = StatusText(s, "Int32");
            return false;
        }
        value = static_cast<E>(number);
        return true;
    }
};

inline bool IsBracket(char c) { return c == '[' || c == ']'; }

// A list cell's piece without the '[' and ']' inside it; `scratch` holds the text when it had any.
std::string_view WithoutInnerBrackets(std::string_view piece, std::string& scratch);

// Calls take(piece) for each piece of a list cell between slashes, without the brackets at its
// ends (and, for text, inside it), until it returns false.
template <typename Take>
bool EachListPiece(std::string_view cell, std::string& scratch, bool text, Take&& take) {
    const char* p = cell.data();
    const char* const end = p + cell.size();
    while (true) {
        const char* slash = p;
        while (slash != end && *slash != '/') ++slash;
        std::string_view piece(p, static_cast<std::size_t>(slash - p));
        while (!piece.empty() && IsBracket(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && IsBracket(piece.back())) piece.remove_suffix(1);
        if (text) piece = WithoutInnerBrackets(piece, scratch);
        if (!take(piece)) return false;
        if (slash == end) return true;
        p = slash + 1;
    }
}

// Reads a number list cell: pieces between '/' with every '[' and ']' removed; an empty piece
// does not convert. `out` has room for ListRoom(cell) values; `count` receives how many were read.
inline std::size_t ListRoom(std::string_view cell) { return cell.size() / 2 + 1; }  // pieces of a char or more

template <typename T>
bool ReadNumberList(std::string_view cell, T* out, std::size_t& count, std::string& failure);

// List cells kept as vectors (the settings row's lists).
template <typename T>
struct Converter<std::vector<T>> {
    static constexpr std::string_view Name = Converter<T>::Name;
    static bool Convert(std::string_view cell, std::vector<T>& value, std::string& failure) {
        if constexpr (std::is_same_v<T, std::string>) {
            value.clear();
            value.reserve(1 + static_cast<std::size_t>(std::count(cell.begin(), cell.end(), '/')));
            std::string scratch;
            return EachListPiece(cell, scratch, true, [&](std::string_view piece) {
                if (!CheckText(piece, failure)) return false;
                value.emplace_back(piece);
                return true;
            });
        } else {
            value.resize(ListRoom(cell));
            std::size_t count = 0;
            const bool ok = ReadNumberList(cell, value.data(), count, failure);
            value.resize(count);
            return ok;
        }
    }
};

// List cells of a table's rows: the values go to the table's arena when the binder gives one,
// else to a block of the cell's own.
template <typename T>
struct Converter<ListCell<T>> {
    static constexpr std::string_view Name = Converter<T>::Name;
    static bool Convert(std::string_view cell, ListCell<T>& value, ListArena& lists, std::string& failure) {
        T* const out = lists.Room<T>(ListRoom(cell));
        std::size_t count = 0;
        if (!ReadNumberList(cell, out, count, failure)) return false;
        value = lists.Keep(out, count);
        return true;
    }
    static bool Convert(std::string_view cell, ListCell<T>& value, std::string& failure) {
        std::vector<T> read;
        if (!Converter<std::vector<T>>::Convert(cell, read, failure)) return false;
        value = ListCell<T>(read);
        return true;
    }
};

// The common integer list ("10101/10102", "[1]/[2]"): pieces of one to nine digits with brackets
// anywhere, read in one pass; false, with `count` unspecified, for any other cell.
inline bool ReadPlainIntList(std::string_view cell, int* out, std::size_t& count) {
    count = 0;
    int number = 0, digits = 0;
    for (const char c : cell) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit < 10) {
            if (++digits > 9) return false;
            number = number * 10 + digit;
        } else if (c == '/') {
            if (digits == 0) return false;
            out[count++] = number;
            number = 0;
            digits = 0;
        } else if (!IsBracket(c)) {
            return false;
        }
    }
    if (digits == 0) return false;
    out[count++] = number;
    return true;
}

template <typename T>
bool ReadNumberList(std::string_view cell, T* out, std::size_t& count, std::string& failure) {
    if constexpr (std::is_same_v<T, int>) {
        if (ReadPlainIntList(cell, out, count)) return true;
    }
    count = 0;
    std::string scratch;
    return EachListPiece(cell, scratch, false, [&](std::string_view piece) {
        T element{};
        if constexpr (std::is_same_v<T, int>) {
            if (ParsePlainInt(piece, element)) {  // "[101]", "4"
                out[count++] = element;
                return true;
            }
        }
        piece = WithoutInnerBrackets(piece, scratch);
        if (piece.empty()) {
            failure = kFormatError;
            return false;
        }
        if (!Converter<T>::Convert(piece, element, failure)) return false;
        out[count++] = element;
        return true;
    });
}

}  // namespace CellValue
