// JSON records through nlohmann-json. A record names its fields and their wire names once:
//
//   struct LoginInfo { std::string Id; int Level = 1; std::optional<DateTime> Last; };
//   BRACKMOOR_JSON(LoginInfo, (Id, "id"), (Level, "level"), (Last, "LastLogin"))
//
// (at namespace scope, in the record's namespace; BRACKMOOR_JSON_FRIEND inside the class for
// private fields). Writing puts the fields in declaration order; reading takes the members that
// are there and leaves every other field at its default, as does a null member for a field that
// is not optional. Enumerations are numbers; maps with integer keys use decimal key texts, maps
// with enumeration keys the member names; an empty optional is null; a DateTime is its ISO 8601
// text. JsonTryParse never throws: malformed text or a member of the wrong type logs an error,
// returns false and leaves the target as it was.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/DateTime.h"
#include "engine/Enum.h"
#include "engine/Invariant.h"

namespace engine {

// Keeps members in the order they were written.
using Json = nlohmann::ordered_json;

// A member that could not be read, with the path of field names that led to it.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason)
        : std::runtime_error(path.empty() ? reason : path + ": " + reason), mPath(std::move(path)), mReason(std::move(reason)) {}
    const std::string& Path() const { return mPath; }
    const std::string& Reason() const { return mReason; }

private:
    std::string mPath;
    std::string mReason;
};

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename J>
void RequireJsonObject(const J& json, const char* type) {
    if (!json.is_object()) throw JsonError("", std::string(type) + " must be an object, but is " + json.type_name());
}

template <typename J, typename M>
void JsonWriteMember(J& json, const char* name, const M& member) {
    json[name] = member;
}

// nlohmann narrows a number to the field's type unchecked (and a fraction out of the range is
// even undefined), so a number the field cannot hold is refused instead. Fractions within the
// range still lose their fraction, as before.
template <typename T, typename J>
void RequireRepresentable(const J& json) {
    if constexpr (std::is_enum_v<T>) {
        RequireRepresentable<std::underlying_type_t<T>>(json);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        using Limits = std::numeric_limits<T>;
        bool fits = true;
        if (json.is_number_float()) {
            const double value = json.template get<double>();
            const double past = std::ldexp(1.0, Limits::digits);  // the first whole number past max
            fits = value < past && (Limits::is_signed ? value >= -past : value > -1.0);  // false for NaN
        } else if (json.is_number_unsigned()) {
            fits = json.template get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
        } else if (json.is_number_integer()) {
            const std::int64_t value = json.template get<std::int64_t>();
            fits = Limits::is_signed ? value >= static_cast<std::int64_t>(Limits::min()) &&
                                           value <= static_cast<std::int64_t>(Limits::max())
                                     : value >= 0 && static_cast<std::uint64_t>(value) <= Limits::max();
        }
        if (!fits) throw JsonError("", "the number is out of the field's range");
    }
}

template <typename T>
constexpr bool kCheckedElement = (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) > 1) ||
                                 std::is_enum_v<T>;

template <typename J, typename M>
void JsonReadMember(const J& json, const char* name, M& member) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (it->is_null() && !IsOptional<M>::value) return;
    try {
        RequireRepresentable<M>(*it);
        it->get_to(member);
    } catch (const JsonError& e) {
        throw JsonError(e.Path().empty() ? name : std::string(name) + "." + e.Path(), e.Reason());
    } catch (const std::exception& e) {
        throw JsonError(name, e.what());
    }
}

template <typename K>
constexpr bool kIntegerKey = std::is_integral_v<K> && !std::is_same_v<K, bool>;

template <typename K>
std::string MapKeyText(const K& key) {
    if constexpr (ReflectedEnum<K>) {
        auto name = EnumName(key);
        if (!name.empty()) return std::string(name);
        return std::to_string(ToInt(key));
    } else {
        return std::to_string(key);
    }
}

template <typename K>
bool ParseMapKey(const std::string& text, K& key) {
    if constexpr (ReflectedEnum<K>) {
        auto value = EnumFromName<K>(text);
        if (value) key = *value;
        return value.has_value();
    } else if constexpr (std::is_signed_v<K>) {
        std::int64_t number = 0;
        if (!TryParseLong(text, number)) return false;
        if (number < static_cast<std::int64_t>(std::numeric_limits<K>::min()) ||
            number > static_cast<std::int64_t>(std::numeric_limits<K>::max()))
            return false;
        key = static_cast<K>(number);
        return true;
    } else {
        std::string_view digits = TrimWhiteSpace(text);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        auto result = std::from_chars(digits.data(), digits.data() + digits.size(), key);
        return result.ec == std::errc{} && result.ptr == digits.data() + digits.size() && !digits.empty();
    }
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error);
std::string DumpJson(const Json& json);
void LogJsonFailure(const std::string& reason);

}  // namespace detail

template <typename J>
void to_json(J& json, const DateTime& value) {
    json = value.ToIso8601();
}

template <typename J>
void from_json(const J& json, DateTime& value) {
    if (!json.is_string()) throw JsonError("", std::string("a date must be a string, but is ") + json.type_name());
    if (!DateTime::TryParse(json.template get<std::string>(), value))
        throw JsonError("", "\"" + json.template get<std::string>() + "\" is not a date");
}

// Reads an already parsed value (of either nlohmann type); same rules as JsonTryParse.
template <typename J, typename T>
bool JsonTryGet(const J& json, T& out, std::string* error = nullptr) {
    std::string reason;
    try {
        T value = json.template get<T>();
        out = std::move(value);
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    detail::LogJsonFailure(reason);
    if (error) *error = reason;
    return false;
}

template <typename T>
bool JsonTryParse(std::string_view text, T& out, std::string* error = nullptr) {
    Json json;
    std::string reason;
    if (detail::ParseJsonText(text, json, reason)) return JsonTryGet(json, out, error);
    detail::LogJsonFailure(reason);
    if (error) *error = reason;
    return false;
}

// Compact text; invalid UTF-8 in strings is replaced rather than failing.
template <typename T>
std::string JsonToText(const T& value) {
    return detail::DumpJson(Json(value));
}

}  // namespace engine

namespace nlohmann {

template <typename T>
struct adl_serializer<std::optional<T>> {
    template <typename J>
    static void to_json(J& json, const std::optional<T>& value) {
        if (value) json = *value;
        else json = nullptr;
    }
    template <typename J>
    static void from_json(const J& json, std::optional<T>& value) {
        if (json.is_null()) {
            value.reset();
        } else {
            engine::detail::RequireRepresentable<T>(json);
            value = json.template get<T>();
        }
    }
};

// Lists of numbers check each element's range (see RequireRepresentable).
template <typename T, typename A>
    requires engine::detail::kCheckedElement<T>
struct adl_serializer<std::vector<T, A>> {
    template <typename J>
    static void to_json(J& json, const std::vector<T, A>& list) {
        json = J::array();
        for (const T& element : list) json.push_back(element);
    }
    template <typename J>
    static void from_json(const J& json, std::vector<T, A>& list) {
        if (!json.is_array()) throw engine::JsonError("", std::string("a list must be an array, but is ") + json.type_name());
        std::vector<T, A> result;
        result.reserve(json.size());
        for (const auto& element : json) {
            engine::detail::RequireRepresentable<T>(element);
            result.push_back(element.template get<T>());
        }
        list = std::move(result);
    }
};

template <typename K, typename V, typename C, typename A>
    requires(engine::detail::kIntegerKey<K> || engine::ReflectedEnum<K>)
struct adl_serializer<std::map<K, V, C, A>> {
    template <typename J>
    static void to_json(J& json, const std::map<K, V, C, A>& map) {
        json = J::object();
        for (const auto& [key, value] : map) json[engine::detail::MapKeyText(key)] = value;
    }
    template <typename J>
    static void from_json(const J& json, std::map<K, V, C, A>& map) {
        if (!json.is_object()) throw engine::JsonError("", std::string("a map must be an object, but is ") + json.type_name());
        std::map<K, V, C, A> result;
        for (auto it = json.begin(); it != json.end(); ++it) {
            K key{};
            if (!engine::detail::ParseMapKey(it.key(), key))
                throw engine::JsonError("", "\"" + it.key() + "\" is not a key of this map");
            engine::detail::RequireRepresentable<V>(it.value());
            result.insert_or_assign(key, it.value().template get<V>());
        }
        map = std::move(result);
    }
};

}  // namespace nlohmann

#define BRK_JSON_PARENS ()
#define BRK_JSON_EXPAND(...) BRK_JSON_EXPAND4(BRK_JSON_EXPAND4(BRK_JSON_EXPAND4(BRK_JSON_EXPAND4(__VA_ARGS__))))
#define BRK_JSON_EXPAND4(...) BRK_JSON_EXPAND3(BRK_JSON_EXPAND3(BRK_JSON_EXPAND3(BRK_JSON_EXPAND3(__VA_ARGS__))))
#define BRK_JSON_EXPAND3(...) BRK_JSON_EXPAND2(BRK_JSON_EXPAND2(BRK_JSON_EXPAND2(BRK_JSON_EXPAND2(__VA_ARGS__))))
#define BRK_JSON_EXPAND2(...) BRK_JSON_EXPAND1(BRK_JSON_EXPAND1(BRK_JSON_EXPAND1(BRK_JSON_EXPAND1(__VA_ARGS__))))
#define BRK_JSON_EXPAND1(...) __VA_ARGS__
#define BRK_JSON_FOR_EACH(macro, ...) __VA_OPT__(BRK_JSON_EXPAND(BRK_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define BRK_JSON_FOR_EACH_HELPER(macro, a1, ...) macro(a1) __VA_OPT__(BRK_JSON_FOR_EACH_AGAIN BRK_JSON_PARENS(macro, __VA_ARGS__))
#define BRK_JSON_FOR_EACH_AGAIN() BRK_JSON_FOR_EACH_HELPER
#define BRK_JSON_WRITE(field) BRK_JSON_WRITE_FIELD field
#define BRK_JSON_WRITE_FIELD(member, name) ::engine::detail::JsonWriteMember(brkJson, name, brkValue.member);
#define BRK_JSON_READ(field) BRK_JSON_READ_FIELD field
#define BRK_JSON_READ_FIELD(member, name) ::engine::detail::JsonReadMember(brkJson, name, brkValue.member);

#define BRK_JSON_FUNCTIONS(prefix, Type, ...)                                             \
    template <typename BrkJsonType>                                                       \
    prefix void to_json(BrkJsonType& brkJson, const Type& brkValue) {                     \
        brkJson = BrkJsonType::object();                                                  \
        BRK_JSON_FOR_EACH(BRK_JSON_WRITE, __VA_ARGS__)                                    \
    }                                                                                     \
    template <typename BrkJsonType>                                                       \
    prefix void from_json(const BrkJsonType& brkJson, Type& brkValue) {                   \
        ::engine::detail::RequireJsonObject(brkJson, #Type);                              \
        BRK_JSON_FOR_EACH(BRK_JSON_READ, __VA_ARGS__)                                     \
    }

// At namespace scope, in the namespace of Type.
#define BRACKMOOR_JSON(Type, ...) BRK_JSON_FUNCTIONS(inline, Type, __VA_ARGS__)
// Inside the class, for records whose saved fields are not public.
#define BRACKMOOR_JSON_FRIEND(Type, ...) BRK_JSON_FUNCTIONS(friend, Type, __VA_ARGS__)
