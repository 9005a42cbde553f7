// Conversion of one cell to a field's type. Numbers are read invariant of locale and may
// carry white space around them; text is kept as it is.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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

// A list cell's piece without its '[' and ']' (anywhere in it); `scratch` holds the text when
// a bracket sits inside.
std::string_view WithoutBrackets(std::string_view piece, std::string& scratch);

// List cells: pieces between '/' with every '[' and ']' removed; an empty piece of a
// number list does not convert.
template <typename T>
struct Converter<std::vector<T>> {
    static constexpr std::string_view Name = Converter<T>::Name;
    static bool Convert(std::string_view cell, std::vector<T>& value, std::string& failure) {
        value.clear();
        value.reserve(1 + static_cast<std::size_t>(std::count(cell.begin(), cell.end(), '/')));
        std::string scratch;
        const char* p = cell.data();
        const char* const end = p + cell.size();
        while (true) {
            const char* slash = p;
            while (slash != end && *slash != '/') ++slash;
            const std::string_view piece = WithoutBrackets(std::string_view(p, static_cast<std::size_t>(slash - p)), scratch);
            if constexpr (std::is_same_v<T, std::string>) {
                if (!CheckText(piece, failure)) return false;
                value.emplace_back(piece);
            } else {
                if (piece.empty()) {
                    failure = kFormatError;
                    return false;
                }
                if (!Converter<T>::Convert(piece, value.emplace_back(), failure)) return false;
            }
            if (slash == end) return true;
            p = slash + 1;
        }
    }
};

}  // namespace CellValue
