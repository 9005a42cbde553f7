// Numbers the values of the event-type enumerations into one event-number space and checks
// handler declarations before they reach the event manager.
//
// The enumerations are numbered in the order of EventTypeEnums: each starts at the count of
// values of those before it, so GAME_EVENT value v is event number 33 + v.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "framework/EventEnumValue.h"
#include "framework/EventProcessor.h"
#include "framework/EventTypes.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

template <typename... E>
struct EventTypeEnumList {};
using EventTypeEnums = EventTypeEnumList<EVENT_SYSTEM, EVENT_USER_INPUT, EVENT_COMMON_GUI, GAME_EVENT>;

// One handler declaration: a single value, or an inclusive range of one enumeration's values,
// at a priority level (0 runs first; 2 when not given).
class EventHandlerAttribute {
public:
    EventHandlerAttribute(EventEnumValue value, int priority = 2) : eventType(value), priority(priority) {}
    EventHandlerAttribute(EventEnumValue first, EventEnumValue last, int priority)
        : eventType(first), endEventType(last), priority(priority), multiple(true) {}

    bool isValid() const;
    std::optional<EventEnumValue> getEventType() const;
    std::optional<EventEnumValue> getEventTypeRangeEnd() const;
    int getPriority() const { return priority; }
    bool isMultiple() const { return multiple; }

    EventEnumValue eventType;
    EventEnumValue endEventType;
    int priority = 2;
    bool multiple = false;
};

class EventAttributesLoader {
public:
    // Builds the offset map once per process; later calls do nothing.
    static void load();
    static bool isLoaded();

    // False (number 0) when the value's enumeration is not an event-type enumeration.
    static bool getEventTypeNumberFromEnum(EventEnumValue value, uint32_t& number);
    // The value as an unsigned number, or failNum when it has none (negative or too large).
    static uint32_t parseEnum(EventEnumValue value, uint32_t failNum);
    // Developer aid: one log line "<number> : <name>" per value of every event enumeration.
    static void showEventTypes();

    // Registers one declaration of a handler method. With an owner, the handler belongs to the
    // owner's object and nothing is registered unless both are alive; without one it is static.
    // className and methodName name the method in the error lines.
    static void registerEventHandler(engine::Component* owner, std::string_view className,
                                     std::string_view methodName, const EventHandlerAttribute& declaration,
                                     const EventProcessor& processor);

private:
    static void buildEnumMap();
};
