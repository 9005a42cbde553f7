// The bus's remaining record kinds: per-user events, the focus change and the information dump.
// The game builds none of them today; they stay as part of the bus's vocabulary.
#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "framework/EventRecords.h"
#include "framework/EventTypes.h"

// A record addressed to one user: event number, user id and cancel flag, with arg1 as the first
// argument and further ones in the derived classes. The object can be refilled through reuse() and
// sent again.
class Event_CommonUserEvent : public EventBase {
public:
    Event_CommonUserEvent(EventEnumValue value, int userId, bool cancelable)
        : eventTypeValue(value), cancelable(cancelable), userId(userId) {}

    // The number is a field here, so one class serves many events; the focus and dump records
    // below return a fixed number.
    EventEnumValue eventType() const override { return eventTypeValue; }
    bool isCancelable() const override { return cancelable; }
    bool isDelayable() const override { return false; }

    // Clears arg1, then lets onReuse() clear the derived arguments, so nothing from the previous
    // use reaches the next. Call the setters afterwards: setArg1(7) followed by reuse() leaves
    // arg1 at 0.
    void reuse(EventEnumValue value, int newUserId, bool newCancelable) {
        eventTypeValue = value;
        userId = newUserId;
        cancelable = newCancelable;
        arg1 = 0;
        onReuse();
    }
    // Each kind resets its own further arguments here.
    virtual void onReuse() {}
    int getUserID() const { return userId; }
    bool isEqualsUser(int other) const { return userId == other; }
    Event_CommonUserEvent& setArg1(int value) { arg1 = value; return *this; }

    EventEnumValue eventTypeValue;
    bool cancelable = false;
    int userId = 0;
    int arg1 = 0;
};

template <typename T>
class Event_CommonUserEventOf : public Event_CommonUserEvent {
public:
    using Event_CommonUserEvent::Event_CommonUserEvent;
    // T{} gives 0 for numbers, an empty string or an empty std::any, the same state as in a newly
    // built record.
    void onReuse() override { arg2 = T{}; }
    // Hides the base setter to return this type; the base one returns Event_CommonUserEvent&, on
    // which a following setArg2 would not compile.
    Event_CommonUserEventOf& setArg1(int value) { arg1 = value; return *this; }
    Event_CommonUserEventOf& setArg2(T value) { arg2 = std::move(value); return *this; }
    T arg2{};
};

// The inherited constructors keep their public access from the base, although the using line
// stands in the private part.
class Event_CommonUserEventFloat : public Event_CommonUserEventOf<float> {
    using Event_CommonUserEventOf::Event_CommonUserEventOf;
};
class Event_CommonUserEventInt : public Event_CommonUserEventOf<int> {
    using Event_CommonUserEventOf::Event_CommonUserEventOf;
};
class Event_CommonUserEventInt64 : public Event_CommonUserEventOf<int64_t> {
    using Event_CommonUserEventOf::Event_CommonUserEventOf;
};
// A reader must any_cast to the exact stored type: an int stored here can't be read as int64_t.
class Event_CommonUserEventObject : public Event_CommonUserEventOf<std::any> {
    using Event_CommonUserEventOf::Event_CommonUserEventOf;
};
class Event_CommonUserEventString : public Event_CommonUserEventOf<std::string> {
    using Event_CommonUserEventOf::Event_CommonUserEventOf;
};

class Event_CommonUserEventObjectIntSet : public Event_CommonUserEvent {
public:
    using Event_CommonUserEvent::Event_CommonUserEvent;
    // reset() also destroys the held object, so a shared_ptr left in arg2 gives up its share at
    // reuse.
    void onReuse() override {
        arg2.reset();
        arg3 = 0;
        arg4 = 0;
        arg5 = 0;
    }
    Event_CommonUserEventObjectIntSet& setArg1(int value) { arg1 = value; return *this; }
    Event_CommonUserEventObjectIntSet& setArg2(std::any value) { arg2 = std::move(value); return *this; }
    Event_CommonUserEventObjectIntSet& setArg3(int64_t value) { arg3 = value; return *this; }
    Event_CommonUserEventObjectIntSet& setArg4(int64_t value) { arg4 = value; return *this; }
    Event_CommonUserEventObjectIntSet& setArg5(int value) { arg5 = value; return *this; }

    std::any arg2;
    int64_t arg3 = 0;
    int64_t arg4 = 0;
    int arg5 = 0;
};

class Event_ApplicationFocusChanged : public EventBase {
public:
    explicit Event_ApplicationFocusChanged(bool focus = false) : focusState(focus) {}
    EventEnumValue eventType() const override { return EVENT_SYSTEM::EVENT_APPLICATION_FOCUS_CHANGED; }
    bool isCancelable() const override { return false; }
    bool isDelayable() const override { return false; }

    Event_ApplicationFocusChanged& reuse(bool focus) {
        focusState = focus;
        return *this;
    }
    bool isGotFocus() const { return focusState; }
    bool isLostFocus() const { return !focusState; }

    bool focusState = false;
};

class Event_DumpInfo : public EventBase {
public:
    EventEnumValue eventType() const override { return EVENT_SYSTEM::EVENT_APPLICATION_REQUEST_DUMP_INFO; }
    bool isCancelable() const override { return false; }
    bool isDelayable() const override { return false; }

    // Copies the text, so the caller's buffer may go afterwards, and ends the last line with a
    // line feed too.
    void addLine(std::string_view line) {
        sb.append(line);
        sb.push_back('\n');
    }
    // The whole text with every line feed written as `lineEnd`.
    std::string print(std::string_view lineEnd) const {
        std::string out;
        // Line feeds inside an added text are replaced as well. Lines a and b with a lineEnd of ";
        // " give "a; b; ".
        for (char c : sb) {
            if (c == '\n') out.append(lineEnd);
            else out.push_back(c);
        }
        return out;
    }

    std::string sb;
};
