// Turns a component's handler method into the callable the bus stores.
//
// A handler method takes nothing, a std::shared_ptr<EventBase>, or a std::shared_ptr<T> of one
// record class T (it then receives the record only when the record is exactly a T, else null).
// It returns nothing, or an engine::Routine, which is started on the handler's component.
// Any other shape fails to compile. The callable holds the component weakly.
#pragma once
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/EventProcessor.h"

namespace detail {

template <typename... A>
struct FirstOf {
    using type = void;
};
template <typename A0, typename... A>
struct FirstOf<A0, A...> {
    using type = A0;
};

template <typename M>
struct HandlerMethodTraits;
template <typename C, typename R, typename... A>
struct HandlerMethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    static constexpr std::size_t arity = sizeof...(A);
    using Param = typename FirstOf<A...>::type;
};
template <typename C, typename R, typename... A>
struct HandlerMethodTraits<R (C::*)(A...) const> : HandlerMethodTraits<R (C::*)(A...)> {};

template <typename P>
struct RecordOfParam {
    static constexpr bool valid = false;
};
template <typename T>
struct RecordOfParam<std::shared_ptr<T>> {
    static constexpr bool valid = std::is_base_of_v<EventBase, T> && !std::is_const_v<T>;
    using Record = T;
};

// "&Class::Method" as the compiler spells the template argument.
template <auto Method>
constexpr std::string_view MethodPointerText() {
    std::string_view text = __PRETTY_FUNCTION__;  // "... [with auto Method = &ns::Class::Name; ...]"
    auto start = text.find("Method = &");
    if (start == std::string_view::npos) return {};
    start += 10;
    auto end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}

struct MethodNames {
    std::string_view className;   // with its namespaces
    std::string_view methodName;
};
MethodNames SplitMethodPointerText(std::string_view text);

}  // namespace detail

template <auto Method>
EventProcessor MakeEventHandlerAdapter(typename detail::HandlerMethodTraits<decltype(Method)>::Class* component) {
    using Traits = detail::HandlerMethodTraits<decltype(Method)>;
    using C = typename Traits::Class;
    using R = typename Traits::Result;
    using P = typename Traits::Param;
    static_assert(std::is_base_of_v<engine::Component, C>, "event handlers belong to components");
    static_assert(std::is_void_v<R> || std::is_same_v<R, engine::Routine>,
                  "an event handler returns nothing or a routine");
    static_assert(Traits::arity <= 1, "an event handler takes at most the event record");
    if constexpr (Traits::arity == 1) {
        using Record = detail::RecordOfParam<std::remove_cvref_t<P>>;
        static_assert(Record::valid, "an event handler's parameter is a std::shared_ptr to an event record");
        static_assert(!std::is_same_v<R, engine::Routine> || !std::is_reference_v<P>,
                      "a handler routine takes its record by value");
    }

    engine::Ref<C> ref(component);
    return [ref](const EventPtr& record) {
        C* target = ref.Get();
        if (!target) return;
        auto call = [&]() -> R {
            if constexpr (Traits::arity == 0) {
                return (target->*Method)();
            } else {
                using T = typename detail::RecordOfParam<std::remove_cvref_t<P>>::Record;
                if constexpr (std::is_same_v<T, EventBase>) {
                    return (target->*Method)(record);
                } else {
                    std::shared_ptr<T> exact;
                    if (record && typeid(*record) == typeid(T)) exact = std::static_pointer_cast<T>(record);
                    return (target->*Method)(std::move(exact));
                }
            }
        };
        if constexpr (std::is_same_v<R, engine::Routine>) target->StartCoroutine(call());
        else call();
    };
}
