// Reflection for enumerations: the declared values (ascending) and their names.
//
//   enum class ClassType { Tanker = 0, Attacker = 1, Helper = 2, Skill = 3 };
//   BRACKMOOR_ENUM(ClassType, Tanker, Attacker, Helper, Skill)
//
// The macro goes at namespace scope (the global one for game enumerations) and must
// list the members in ascending order of their values; a wrong order fails to compile.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumInfo;  // specialised by BRACKMOOR_ENUM

template <typename E>
concept ReflectedEnum = std::is_enum_v<E> && requires { EnumInfo<E>::values; };

template <ReflectedEnum E>
constexpr std::size_t EnumCount() { return EnumInfo<E>::values.size(); }

// Position of a value among the declared values, or -1 when it is not one of them.
template <ReflectedEnum E>
constexpr int EnumPosition(E value) {
    const auto& values = EnumInfo<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

template <ReflectedEnum E>
constexpr bool EnumIsDefined(E value) { return EnumPosition(value) >= 0; }

template <ReflectedEnum E>
constexpr std::optional<E> EnumFromInt(long long number) {
    for (E v : EnumInfo<E>::values)
        if (static_cast<long long>(v) == number) return v;
    return std::nullopt;
}

// The member's name, or "" for a value that is not declared.
template <ReflectedEnum E>
constexpr std::string_view EnumName(E value) {
    int p = EnumPosition(value);
    return p < 0 ? std::string_view{} : EnumInfo<E>::names[static_cast<std::size_t>(p)];
}

template <ReflectedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumInfo<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return EnumInfo<E>::values[i];
    return std::nullopt;
}

template <ReflectedEnum E>
constexpr auto ToInt(E value) { return static_cast<std::underlying_type_t<E>>(value); }

namespace detail {
template <typename E, std::size_t N>
constexpr bool Ascending(const std::array<E, N>& values) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(static_cast<long long>(values[i - 1]) < static_cast<long long>(values[i]))) return false;
    return true;
}
}  // namespace detail

}  // namespace engine

#define BRK_ENUM_PARENS ()
#define BRK_ENUM_EXPAND(...) BRK_ENUM_EXPAND4(BRK_ENUM_EXPAND4(BRK_ENUM_EXPAND4(BRK_ENUM_EXPAND4(__VA_ARGS__))))
#define BRK_ENUM_EXPAND4(...) BRK_ENUM_EXPAND3(BRK_ENUM_EXPAND3(BRK_ENUM_EXPAND3(BRK_ENUM_EXPAND3(__VA_ARGS__))))
#define BRK_ENUM_EXPAND3(...) BRK_ENUM_EXPAND2(BRK_ENUM_EXPAND2(BRK_ENUM_EXPAND2(BRK_ENUM_EXPAND2(__VA_ARGS__))))
#define BRK_ENUM_EXPAND2(...) BRK_ENUM_EXPAND1(BRK_ENUM_EXPAND1(BRK_ENUM_EXPAND1(BRK_ENUM_EXPAND1(__VA_ARGS__))))
#define BRK_ENUM_EXPAND1(...) __VA_ARGS__
#define BRK_ENUM_FOR_EACH(macro, type, ...) __VA_OPT__(BRK_ENUM_EXPAND(BRK_ENUM_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define BRK_ENUM_FOR_EACH_HELPER(macro, type, a1, ...) \
    macro(type, a1) __VA_OPT__(BRK_ENUM_FOR_EACH_AGAIN BRK_ENUM_PARENS(macro, type, __VA_ARGS__))
#define BRK_ENUM_FOR_EACH_AGAIN() BRK_ENUM_FOR_EACH_HELPER
#define BRK_ENUM_VALUE(type, member) type::member,
#define BRK_ENUM_NAME(type, member) std::string_view(#member),

#define BRACKMOOR_ENUM(Type, ...)                                                                          \
    template <>                                                                                            \
    struct engine::EnumInfo<Type> {                                                                        \
        static constexpr auto values = std::to_array<Type>({BRK_ENUM_FOR_EACH(BRK_ENUM_VALUE, Type, __VA_ARGS__)}); \
        static constexpr auto names =                                                                      \
            std::to_array<std::string_view>({BRK_ENUM_FOR_EACH(BRK_ENUM_NAME, Type, __VA_ARGS__)});        \
        static_assert(engine::detail::Ascending(values), #Type ": list the members in ascending order");   \
    };
