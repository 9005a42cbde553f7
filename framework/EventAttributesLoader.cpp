/*
 * Puts the values of several event enumerations on one number line and registers handlers under
 * those numbers. buildEnumMap gives each marked enumeration in EventTypeEnums an offset, and an
 * event's number is that offset plus its own value. registerEventHandler checks a declaration,
 * resolves it to one number or a range, and passes each number to EventManager. The map lives in a
 * single shared state that load fills once, on first need.
 */
#include "framework/EventAttributesLoader.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/EventManager.h"

namespace {
struct LoaderState {
    bool isLoaded = false;
    // Keyed by descriptor address, so lookups rely on an enumeration being represented by one and
    // the same descriptor object.
    std::map<const EventEnumDescriptor*, uint32_t> dicEnumOffset;
    std::vector<const EventEnumDescriptor*> order;  // as numbered
};
// A function-local static is built on the first call, so it is ready even for registrations made
// during static initialisation.
LoaderState& State() {
    static LoaderState state;
    return state;
}

// The comma fold runs left to right, so the order of the type list decides the numbers; reordering
// it renumbers events.
template <typename... E>
void AddInOrder(EventTypeEnumList<E...>) {
    auto add = [](const EventEnumDescriptor& e, bool marked) {
        auto& s = State();
        // Unmarked enumerations take up no numbers, and a repeated one keeps its first offset.
        if (!marked || s.dicEnumOffset.contains(&e)) return;
        uint32_t offset = 0;
        // Enumerations of 3, 5 and 2 values get offsets 0, 3 and 8. Only the count reserves room,
        // so numbers stay distinct when values run from 0 to count - 1.
        for (auto* earlier : s.order) offset += static_cast<uint32_t>(earlier->count);
        s.dicEnumOffset.emplace(&e, offset);
        s.order.push_back(&e);
    };
    (add(EventEnumOf<E>(), IsEventTypeEnum<E>), ...);
}

std::string Named(std::string_view message, std::string_view className, std::string_view methodName) {
    return std::string(message) + " - " + std::string(className) + "." + std::string(methodName);
}
}  // namespace

bool EventHandlerAttribute::isValid() const {
    // A range needs both ends; for a single event the end is ignored.
    if (multiple) return eventType.Enumeration() && endEventType.Enumeration();
    return eventType.Enumeration() != nullptr;
}

std::optional<EventEnumValue> EventHandlerAttribute::getEventType() const {
    if (!eventType.Enumeration()) return std::nullopt;
    return eventType;
}

std::optional<EventEnumValue> EventHandlerAttribute::getEventTypeRangeEnd() const {
    if (!endEventType.Enumeration()) return std::nullopt;
    return endEventType;
}

void EventAttributesLoader::buildEnumMap() {
    auto& s = State();
    // Both must be emptied: a leftover map entry would make AddInOrder skip its enumeration, and a
    // leftover order would raise the offsets.
    s.dicEnumOffset.clear();
    s.order.clear();
    AddInOrder(EventTypeEnums{});
}

void EventAttributesLoader::load() {
    auto& s = State();
    if (s.isLoaded) return;
    s.isLoaded = true;
    buildEnumMap();
    // Handlers are declared by registration calls in their classes, so there is nothing to scan.
}

bool EventAttributesLoader::isLoaded() { return State().isLoaded; }

uint32_t EventAttributesLoader::parseEnum(EventEnumValue value, uint32_t failNum) {
    long long v = value.Value();
    // Negative values and those above 4294967295 don't fit the number type and give failNum.
    if (v < 0 || v > static_cast<long long>(std::numeric_limits<uint32_t>::max())) return failNum;
    return static_cast<uint32_t>(v);
}

bool EventAttributesLoader::getEventTypeNumberFromEnum(EventEnumValue value, uint32_t& number) {
    load();
    // A failed lookup leaves 0, which is also a valid event number, so callers must test the
    // returned bool.
    number = 0;
    auto& map = State().dicEnumOffset;
    auto it = map.find(value.Enumeration());
    if (it == map.end()) return false;
    // Offset 3 and value 2 give 5; a value that parseEnum rejects counts as 0 and lands on the
    // offset itself.
    number = it->second + parseEnum(value, 0);
    return true;
}

void EventAttributesLoader::showEventTypes() {
    load();
    auto& s = State();
    for (auto* e : s.order) {
        uint32_t offset = s.dicEnumOffset.at(e);
        for (std::size_t i = 0; i < e->count; ++i) {
            // Negative values count as 0 here too, so the listing agrees with the numbers used for
            // registration.
            uint32_t number = offset + (e->values[i] < 0 ? 0 : static_cast<uint32_t>(e->values[i]));
            engine::Log::Message(std::to_string(number) + " : " + std::string(e->names[i]));
        }
    }
}

void EventAttributesLoader::registerEventHandler(engine::Component* owner, std::string_view className,
                                                 std::string_view methodName,
                                                 const EventHandlerAttribute& declaration,
                                                 const EventProcessor& processor) {
    engine::GameObject* dependency = nullptr;
    // Without an owner the handler is registered with a null dependency. An owner that is no
    // longer alive ends the call without a log line.
    if (owner) {
        if (!engine::IsAlive(*owner)) return;
        dependency = &owner->gameObject();
    }
    auto add = [&](uint32_t number) {
        EventManager::internal_RegisterEventProcessor(dependency, number, declaration.getPriority(), processor, owner);
    };

    if (!declaration.isValid()) {
        engine::Log::Error(Named("Event handler attribute has an argument invalid!", className, methodName));
        return;
    }
    if (declaration.isMultiple()) {
        uint32_t first = 0, last = 0;
        // Both ends must share an enumeration, because a span across two would take in events of
        // whatever is numbered between them.
        bool sameEnum = declaration.eventType.Enumeration() == declaration.endEventType.Enumeration();
        // Short-circuiting matters: last < first is compared only after both lookups have
        // succeeded and filled the numbers.
        if (!sameEnum || !getEventTypeNumberFromEnum(declaration.eventType, first) ||
            !getEventTypeNumberFromEnum(declaration.endEventType, last) || last < first) {
            engine::Log::Error(Named("Event handler multiple event type is invalid!", className, methodName));
            return;
        }
        // Both ends are included: 4 to 6 registers three numbers, and equal ends register one.
        for (uint32_t n = first; n <= last; ++n) add(n);
        return;
    }
    uint32_t number = 0;
    // Fails when the enumeration has no offset, which means it is unmarked or absent from
    // EventTypeEnums.
    if (!getEventTypeNumberFromEnum(declaration.eventType, number)) {
        engine::Log::Error(Named("Event handler event type is not event type enum!", className, methodName));
        return;
    }
    add(number);
}
