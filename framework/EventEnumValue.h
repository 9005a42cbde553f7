// One value of any enumeration, as the event bus sees it: which enumeration it belongs to and
// its integer. Event records carry their event value this way, so a record can name a value of
// any of the event enumerations (or of a stray enumeration, which the bus then refuses).
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Enum.h"

// What the bus knows of one enumeration type.
struct EventEnumDescriptor {
    std::string_view typeName;
    std::size_t count = 0;               // declared values (0 when not reflected)
    const long long* values = nullptr;   // ascending
    const std::string_view* names = nullptr;
    std::string_view NameOf(long long value) const;
};

namespace detail {
template <typename E>
constexpr std::string_view EnumTypeName() {
    std::string_view text = __PRETTY_FUNCTION__;  // "... [with E = GAME_EVENT; ...]"
    auto start = text.find("E = ") + 4;
    auto end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}

template <typename E>
struct EventEnumTable {
    static constexpr std::size_t Count() {
        if constexpr (engine::ReflectedEnum<E>) return engine::EnumCount<E>();
        else return 0;
    }
    static constexpr auto MakeValues() {
        std::array<long long, Count() == 0 ? 1 : Count()> out{};
        if constexpr (engine::ReflectedEnum<E>)
            for (std::size_t i = 0; i < Count(); ++i) out[i] = static_cast<long long>(engine::EnumInfo<E>::values[i]);
        return out;
    }
    static constexpr auto values = MakeValues();
    static const std::string_view* Names() {
        if constexpr (engine::ReflectedEnum<E>) return engine::EnumInfo<E>::names.data();
        else return nullptr;
    }
    static inline const EventEnumDescriptor descriptor{EnumTypeName<E>(), Count(), values.data(), Names()};
};
}  // namespace detail

template <typename E>
    requires std::is_enum_v<E>
const EventEnumDescriptor& EventEnumOf() {
    return detail::EventEnumTable<E>::descriptor;
}

class EventEnumValue {
public:
    EventEnumValue() = default;  // no value
    template <typename E>
        requires std::is_enum_v<E>
    EventEnumValue(E value) : mEnum(&EventEnumOf<E>()), mValue(static_cast<long long>(value)) {}

    // Null for a record that carries no value.
    const EventEnumDescriptor* Enumeration() const { return mEnum; }
    long long Value() const { return mValue; }
    // The member's name, or the number when the value is not declared.
    std::string Name() const;

    template <typename E>
        requires std::is_enum_v<E>
    bool Is(E value) const { return *this == EventEnumValue(value); }
    bool operator==(const EventEnumValue& other) const { return mEnum == other.mEnum && mValue == other.mValue; }

private:
    const EventEnumDescriptor* mEnum = nullptr;
    long long mValue = 0;
};
