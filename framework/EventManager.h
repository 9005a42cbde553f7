// The game's event bus. A sender raises a record for an event value; the bus turns the value
// into an event number and runs the handlers registered for that number at the first priority
// level present (0 first). Static handlers live for the process; a component's handlers live
// until the next scene change drops them (UnloadDestroyedEventProcessor).
//
// A component declares its handlers in Awake, one line each:
//   EventManager::Register<&BattleRootPanel::FinishBattle>(this, GAME_EVENT::FINISH_BATTLE,
//                                                          EventManager::EVENT_FIRST_PRIORITY);
// and anyone raises an event:
//   EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
//   EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_SELF, 3);   // arg1 "3"
//
// Everything runs synchronously on the main thread, and dispatch is re-entrant: a handler may
// raise events and register handlers while a dispatch runs.
#pragma once
#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/EventAttributesLoader.h"
#include "framework/EventHandlerAdapter.h"
#include "framework/EventProcessor.h"
#include "framework/EventRecords.h"
#include "framework/EventTypes.h"

// What the object form of a sender takes in arg2: anything but text and numbers (bool counts
// as an object).
template <typename T>
concept EventObjectArgument =
    !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t> && !std::is_convertible_v<const T&, std::string_view> &&
    (!std::is_arithmetic_v<std::remove_cvref_t<T>> || std::is_same_v<std::remove_cvref_t<T>, bool>);

class EventManager : public engine::Component {
public:
    static constexpr int EVENT_PRIORITY_COUNT = 5;
    static constexpr int EVENT_FIRST_PRIORITY = 0;
    static constexpr int EVENT_SECOND_PRIORITY = 1;
    static constexpr int EVENT_AVERAGE_PRIORITY = 2;
    static constexpr int EVENT_NEXT_TO_LAST_PRIORITY = 3;
    static constexpr int EVENT_LAST_PRIORITY = 4;

    // The manager, once its object is created.
    static inline engine::Ref<EventManager> Instance;

    struct EventMonitorData {
        engine::Ref<engine::GameObject> dependency;
        engine::Ref<engine::Component> owner;  // the handler's component, when it has one
        bool hasOwner = false;
        int priority = 0;
        EventProcessorHandle action;
        bool IsAlive() const { return dependency && (!hasOwner || owner); }
    };

    class EventQueue {
    public:
        std::array<std::vector<EventProcessorHandle>, EVENT_PRIORITY_COUNT> processors;
        // A level's list exists from its first instance handler on, even once emptied, and
        // counts as present for dispatch.
        std::array<std::optional<std::vector<EventMonitorData>>, EVENT_PRIORITY_COUNT> monitorList;

        void perform(const EventPtr& record);

    private:
        void performContinue(const EventPtr& record, int level);
    };

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // ---- registration ----
    // A component's handler method for one value (see EventHandlerAdapter.h for its shapes).
    template <auto Method>
    static void Register(typename detail::HandlerMethodTraits<decltype(Method)>::Class* component,
                         EventEnumValue value, int priority = EVENT_AVERAGE_PRIORITY) {
        RegisterDeclaration<Method>(component, EventHandlerAttribute(value, priority));
    }
    // The same method for every value from first to last, inclusive, of one enumeration.
    template <auto Method>
    static void RegisterRange(typename detail::HandlerMethodTraits<decltype(Method)>::Class* component,
                              EventEnumValue first, EventEnumValue last, int priority = EVENT_AVERAGE_PRIORITY) {
        RegisterDeclaration<Method>(component, EventHandlerAttribute(first, last, priority));
    }

    // One handler for an event value, tied to a live dependency object or, without one, static.
    // Ignored (null answered) when the processor is empty or the value is not an event type.
    static EventProcessorHandle registerEventProcessor(engine::GameObject* dependencyObject, EventEnumValue eventValue,
                                                       int priority, EventProcessor processor);
    static EventProcessorHandle internal_RegisterEventProcessor(engine::GameObject* dependencyObject,
                                                                uint32_t eventNumber, int priority,
                                                                EventProcessor processor,
                                                                engine::Component* owner = nullptr);
    // Removes a static handler from its level's chain; instance handlers are left alone.
    static void unregisterEventProcessor(uint32_t eventNumber, int priority, const EventProcessorHandle& processor);
    // Drops every instance handler; the levels they made present stay present.
    static void UnloadDestroyedEventProcessor();

    // ---- dispatch ----
    static void performEvent(const EventPtr& record);

    static void performNewCommonEvent(EventEnumValue value);
    static void performNewCommonEventCancelable(EventEnumValue value);
    static void performNewCommonEventArg(EventEnumValue value, std::string_view text, std::any object);
    template <EventObjectArgument T>
    static void performNewCommonEventArg(EventEnumValue value, T&& object) {
        performNewCommonEventArg(value, std::string_view{}, std::any(std::forward<T>(object)));
    }
    static void performNewCommonEventArg(EventEnumValue value, std::string_view text);
    // A null object is no object (and never text).
    static void performNewCommonEventArg(EventEnumValue value, std::nullptr_t) {
        performNewCommonEventArg(value, std::string_view{}, std::any{});
    }
    static void performNewCommonEventArg(EventEnumValue value, std::string_view text, std::nullptr_t) {
        performNewCommonEventArg(value, text, std::any{});
    }
    template <std::floating_point F>
    static void performNewCommonEventArg(EventEnumValue value, F number) {
        performNewCommonEventArg(value, std::string_view(FloatText(static_cast<float>(number))));
    }
    template <std::integral I>
        requires(!std::is_same_v<I, bool>)
    static void performNewCommonEventArg(EventEnumValue value, I number) {
        performNewCommonEventArg(value, std::string_view(std::to_string(number)));
    }
    static void performNewCommonEventArgCancelable(EventEnumValue value, std::string_view text, std::any object);
    static void performNewCommonEventArgInt(EventEnumValue value, std::string_view text, int number, std::any object);
    static void performNewCommonEventArgIntCancelable(EventEnumValue value, std::string_view text, int number,
                                                      std::any object);
    static void performNewCommonEventArgInt64(EventEnumValue value, std::string_view text, int64_t number);

    // The queue of an event number, or null when nothing ever registered for it.
    static std::shared_ptr<const EventQueue> FindQueue(uint32_t eventNumber);
    // Back to a fresh process: no queues, no handlers, no cached records. Not during a dispatch.
    static void ResetForNewProcess();

    // A float as senders write it into arg1 (shortest text that reads back the same).
    static std::string FloatText(float number);

private:
    template <auto Method>
    static void RegisterDeclaration(typename detail::HandlerMethodTraits<decltype(Method)>::Class* component,
                                    const EventHandlerAttribute& declaration) {
        if (!component) return;
        auto names = detail::SplitMethodPointerText(detail::MethodPointerText<Method>());
        EventAttributesLoader::registerEventHandler(component, names.className, names.methodName, declaration,
                                                    MakeEventHandlerAdapter<Method>(component));
    }
};
