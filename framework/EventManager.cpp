/*
 * Keeps one process-wide table of queues, keyed by event number, and delivers records through it.
 * Registration clamps the priority to a level and stores the handler there, either static or tied
 * to an object. A sender takes a record from NextRecord, fills in its arguments and passes it to
 * performEvent, which finds the queue and runs its first present level. Termination during
 * dispatch is what lets NextRecord recycle a cached record. The component's callbacks load the
 * event numbering, drop instance handlers and clear the cache.
 */
#include "framework/EventManager.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"

namespace {
// One slot per record class. A handler may hold the same record as the slot, which is why reuse
// depends on the destroyed flag and not on the slot being filled.
struct CachedEvents {
    std::shared_ptr<Event_CommonEvent> cachedEvent_CommonEvent;
    std::shared_ptr<Event_CommonEventArg> cachedEvent_CommonEventArg;
    std::shared_ptr<Event_CommonEventArgInt> cachedEvent_CommonEventArgInt;
    std::shared_ptr<Event_CommonEventArgInt64> cachedEvent_CommonEventArgInt64;
    std::shared_ptr<Event_CommonEventCancelable> cachedEvent_CommonEventCancelable;
    std::shared_ptr<Event_CommonEventArgCancelable> cachedEvent_CommonEventArgCancelable;
    std::shared_ptr<Event_CommonEventArgIntCancelable> cachedEvent_CommonEventArgIntCancelable;
};

struct BusState {
    // Queues are shared so that a dispatch keeps its own alive whatever its handlers do.
    std::map<uint32_t, std::shared_ptr<EventManager::EventQueue>> dicEventQueue;
    CachedEvents cached;
};
BusState& Bus() {
    static BusState state;
    return state;
}

// Levels index arrays of five, so priorities outside the range are pulled in: 9 becomes 4 and -1
// becomes 0.
int ClampPriority(int priority) {
    return std::clamp(priority, EventManager::EVENT_FIRST_PRIORITY, EventManager::EVENT_LAST_PRIORITY);
}

// The cached record while a dispatch has terminated it, else a fresh one: a record that reached
// a handler is never overwritten, so handlers may keep theirs.
template <typename Record>
std::shared_ptr<Record> NextRecord(std::shared_ptr<Record>& cached, EventEnumValue value) {
    if (!cached) {
        cached = std::make_shared<Record>(value);
        return cached;
    }
    if (cached->isDestroyed()) {
        cached->reuse(value);
        return cached;
    }
    // The live record keeps its slot and the fresh one is not cached; it lasts as long as the
    // sender or a handler holds it.
    return std::make_shared<Record>(value);
}
}  // namespace

// ---- the manager component ----

void EventManager::Awake() {
    EventAttributesLoader::load();
    Instance = engine::Ref<EventManager>(this);
}

void EventManager::OnEnable() {
    // Instance handlers are dropped before the scene event is raised, so that event does not reach
    // the ones registered earlier.
    UnloadDestroyedEventProcessor();
    performNewCommonEvent(EVENT_SYSTEM::EVENT_SCENE_INITALIZE);
}

void EventManager::OnDestroy() {
    // A null Instance passes this check, so the cleanup still runs when the reference has already
    // died. The queues are left alone, which lets static handlers outlive the manager.
    if (Instance && Instance.Get() != this) return;  // another manager took over
    Instance.Reset();
    Bus().cached = {};
}

// ---- registration ----

EventProcessorHandle EventManager::registerEventProcessor(engine::GameObject* dependencyObject, EventEnumValue eventValue,
                                                          int priority, EventProcessor processor) {
    if (!processor) return nullptr;
    uint32_t number = 0;
    if (!EventAttributesLoader::getEventTypeNumberFromEnum(eventValue, number)) return nullptr;
    return internal_RegisterEventProcessor(dependencyObject, number, priority, std::move(processor));
}

EventProcessorHandle EventManager::internal_RegisterEventProcessor(engine::GameObject* dependencyObject,
                                                                   uint32_t eventNumber, int priority,
                                                                   EventProcessor processor, engine::Component* owner) {
    if (!processor) return nullptr;
    // A handler meant for an object that is already gone is dropped, not kept as a static one.
    if ((dependencyObject && !engine::IsAlive(*dependencyObject)) || (owner && !engine::IsAlive(*owner))) return nullptr;
    auto& slot = Bus().dicEventQueue[eventNumber];
    if (!slot) slot = std::make_shared<EventQueue>();
    int level = ClampPriority(priority);
    // This shared pointer is the handler's identity: unregisterEventProcessor compares pointers,
    // since two std::function objects cannot be compared.
    auto handle = std::make_shared<const EventProcessor>(std::move(processor));
    if (!dependencyObject) {
        slot->processors[static_cast<std::size_t>(level)].push_back(handle);
        return handle;
    }
    auto& list = slot->monitorList[static_cast<std::size_t>(level)];
    if (!list) list.emplace();
    EventMonitorData entry;
    entry.dependency = engine::Ref<engine::GameObject>(dependencyObject);
    if (owner) {
        entry.owner = engine::Ref<engine::Component>(owner);
        // Tells a handler registered without a component from one whose component has died; owner
        // tests false in both cases.
        entry.hasOwner = true;
    }
    entry.priority = level;
    entry.action = handle;
    list->push_back(std::move(entry));
    return handle;
}

void EventManager::unregisterEventProcessor(uint32_t eventNumber, int priority, const EventProcessorHandle& processor) {
    auto it = Bus().dicEventQueue.find(eventNumber);
    if (it == Bus().dicEventQueue.end() || !processor) return;
    // Clamped as at registration, so a handler added with priority 9 is found by passing 9 or 4.
    // The search covers that level alone.
    auto& chain = it->second->processors[static_cast<std::size_t>(ClampPriority(priority))];
    auto found = std::find(chain.begin(), chain.end(), processor);
    if (found != chain.end()) chain.erase(found);
}

// Clearing keeps each optional list engaged, and a walk under way in performContinue then sees
// size 0 and stops.
void EventManager::UnloadDestroyedEventProcessor() {
    for (auto& [number, queue] : Bus().dicEventQueue)
        for (auto& list : queue->monitorList)
            if (list) list->clear();
}

std::shared_ptr<const EventManager::EventQueue> EventManager::FindQueue(uint32_t eventNumber) {
    auto it = Bus().dicEventQueue.find(eventNumber);
    return it == Bus().dicEventQueue.end() ? nullptr : it->second;
}

void EventManager::ResetForNewProcess() { Bus() = BusState{}; }

// ---- dispatch ----

void EventManager::performEvent(const EventPtr& record) {
    if (!record) return;
    EventEnumValue type = record->eventType();
    uint32_t number = 0;
    if (!EventAttributesLoader::getEventTypeNumberFromEnum(type, number)) {
        engine::Log::Error("Can't perform Event. type : " + type.Name());
        return;
    }
    auto it = Bus().dicEventQueue.find(number);
    if (it == Bus().dicEventQueue.end()) return;
    std::shared_ptr<EventQueue> queue = it->second;
    queue->perform(record);
}

void EventManager::EventQueue::perform(const EventPtr& record) {
    int level = -1;
    // The scan stops at the first level with a static handler or an existing list. With static
    // handlers at 3 and an emptied list at 1, level 1 is chosen and no handler runs.
    for (int p = 0; p < EVENT_PRIORITY_COUNT && level < 0; ++p) {
        auto i = static_cast<std::size_t>(p);
        if (!processors[i].empty() || monitorList[i]) level = p;
    }
    if (level < 0) {
        // No handler saw the record, so it is terminated at once and NextRecord can reuse it if it
        // is a cached one.
        record->terminate(false);
        return;
    }
    // Only the first level present runs; it shadows every later one.
    performContinue(record, level);
    // The flag is read once the whole level has run, so a cancel does not stop the handlers that
    // follow it.
    if (record->isCancelable() && record->isCanceled()) record->terminate(true);
}

void EventManager::EventQueue::performContinue(const EventPtr& record, int level) {
    auto i = static_cast<std::size_t>(level);
    // A snapshot: a static handler added while the chain runs is first called at the next dispatch.
    std::vector<EventProcessorHandle> chain = processors[i];
    for (auto& processor : chain) (*processor)(record);

    if (!monitorList[i]) return;
    // By index, with the length read afresh: entries appended by a handler run in this same
    // dispatch, a list emptied by a handler ends the walk. Each handler is held by its own
    // pointer while it runs, since the list may grow and move under it.
    auto& list = *monitorList[i];
    for (std::size_t n = 0; n < list.size(); ++n) {
        // This reference must not be used after the action runs, because an append may reallocate
        // the list.
        const EventMonitorData& entry = list[n];
        if (!entry.IsAlive()) {
            engine::Log::Message("Unregistered Destroyed Action Founded");
            engine::Log::Message(record->eventType().Name() + " - " + EventRecordClassName(*record) + " on " +
                                 std::to_string(level));
            // The object can still be alive when just the handler's component is gone; its name is
            // then logged too. The dead entry is skipped here, not erased.
            if (auto object = entry.dependency.Weak().lock()) engine::Log::Message(object->Name());
            continue;
        }
        EventProcessorHandle action = entry.action;
        (*action)(record);
    }
}

// ---- senders ----

void EventManager::performNewCommonEvent(EventEnumValue value) {
    performEvent(NextRecord(Bus().cached.cachedEvent_CommonEvent, value));
}

void EventManager::performNewCommonEventCancelable(EventEnumValue value) {
    performEvent(NextRecord(Bus().cached.cachedEvent_CommonEventCancelable, value));
}

void EventManager::performNewCommonEventArg(EventEnumValue value, std::string_view text, std::any object) {
    auto record = NextRecord(Bus().cached.cachedEvent_CommonEventArg, value);
    // Arguments go in after NextRecord, since reuse resets them. The text is copied, so the
    // caller's view need not outlive the call.
    record->setArg1(std::string(text)).setArg2(std::move(object));
    performEvent(record);
}

void EventManager::performNewCommonEventArg(EventEnumValue value, std::string_view text) {
    performNewCommonEventArg(value, text, std::any{});
}

void EventManager::performNewCommonEventArgCancelable(EventEnumValue value, std::string_view text, std::any object) {
    auto record = NextRecord(Bus().cached.cachedEvent_CommonEventArgCancelable, value);
    record->setArg1(std::string(text)).setArg2(std::move(object));
    performEvent(record);
}

void EventManager::performNewCommonEventArgInt(EventEnumValue value, std::string_view text, int number,
                                               std::any object) {
    auto record = NextRecord(Bus().cached.cachedEvent_CommonEventArgInt, value);
    record->setArg1(std::string(text)).setArg2(number).setArg3(std::move(object));
    performEvent(record);
}

void EventManager::performNewCommonEventArgIntCancelable(EventEnumValue value, std::string_view text, int number,
                                                         std::any object) {
    auto record = NextRecord(Bus().cached.cachedEvent_CommonEventArgIntCancelable, value);
    record->setArg1(std::string(text)).setArg2(number).setArg3(std::move(object));
    performEvent(record);
}

void EventManager::performNewCommonEventArgInt64(EventEnumValue value, std::string_view text, int64_t number) {
    auto record = NextRecord(Bus().cached.cachedEvent_CommonEventArgInt64, value);
    record->setArg1(std::string(text)).setArg2(number);
    performEvent(record);
}

std::string EventManager::FloatText(float number) {
    char buffer[32];
    // to_chars ignores the locale and writes no terminator, so the string is built from the
    // pointer range. 2.0f gives "2" and 0.1f gives "0.1"; the shortest form of a float fits well
    // within 32 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}
