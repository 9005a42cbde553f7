/*
 * Finds the declared name of an enumeration's integer by linear search; undeclared values come out
 * as decimal text.
 */
#include "framework/EventEnumValue.h"

std::string_view EventEnumDescriptor::NameOf(long long value) const {
    for (std::size_t i = 0; i < count; ++i)
        if (values[i] == value) return names[i];
    return {};
}

std::string EventEnumValue::Name() const {
    if (!mEnum) return {};
    auto name = mEnum->NameOf(mValue);
    return name.empty() ? std::to_string(mValue) : std::string(name);
}
