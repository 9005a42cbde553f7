// Event records: what a sender hands to the bus and every handler receives.
//
// The bus keeps one cached record per sender kind and reuses it only once a dispatch has
// terminated it; a record that reached a handler stays live, so a handler may keep it (records
// travel as std::shared_ptr) and a send made inside a handler never overwrites the record
// being dispatched.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/EventEnumValue.h"

class EventBase {
public:
    virtual ~EventBase() = default;

    virtual EventEnumValue eventType() const = 0;
    virtual bool isCancelable() const = 0;
    virtual bool isDelayable() const = 0;
    virtual void onTerminateEvent(bool /*suspend*/) {}

    // Cancels a cancelable record (true); any other answers its flag unchanged.
    bool cancel();
    void unCancel() { canceled = false; }
    bool isCanceled() const { return canceled; }
    // Only delayable records count locks.
    void getLock();
    void releaseLock();
    bool isDelaying() const { return isDelayable() && delayLock > 0; }
    void shelve() { shelved = true; }
    void resume() { shelved = false; }
    bool isShelved() const { return shelved; }
    void terminate(bool suspend) { onTerminateEvent(suspend); }

protected:
    bool canceled = false;
    int delayLock = 0;
    bool shelved = false;
};

using EventPtr = std::shared_ptr<EventBase>;

// The record's class name as logs show it ("Event_CommonEventArg").
std::string EventRecordClassName(const EventBase& record);

class Event_CommonEvent : public EventBase {
public:
    explicit Event_CommonEvent(EventEnumValue value) : eventTypeValue(value) {}

    EventEnumValue eventType() const override { return eventTypeValue; }
    bool isCancelable() const override { return false; }
    bool isDelayable() const override { return false; }
    // A terminated record may be reused by the next send of its kind.
    void onTerminateEvent(bool /*suspend*/) override { destroyed = true; }

    // Live again for `value`, with this kind's arguments back at their defaults.
    virtual void reuse(EventEnumValue value) {
        destroyed = false;
        eventTypeValue = value;
    }
    bool isDestroyed() const { return destroyed; }

    bool destroyed = false;
    EventEnumValue eventTypeValue;
};

class Event_CommonEventCancelable : public Event_CommonEvent {
public:
    using Event_CommonEvent::Event_CommonEvent;
    bool isCancelable() const override { return true; }
    void reuse(EventEnumValue value) override {
        Event_CommonEvent::reuse(value);
        canceled = false;
    }
};

class Event_CommonEventArg : public Event_CommonEvent {
public:
    using Event_CommonEvent::Event_CommonEvent;
    void reuse(EventEnumValue value) override {
        Event_CommonEvent::reuse(value);
        arg1.clear();
        arg2.reset();
    }
    Event_CommonEventArg& setArg1(std::string value) { arg1 = std::move(value); return *this; }
    Event_CommonEventArg& setArg2(std::any value) { arg2 = std::move(value); return *this; }

    std::string arg1;
    std::any arg2;
};

class Event_CommonEventArgCancelable : public Event_CommonEventCancelable {
public:
    using Event_CommonEventCancelable::Event_CommonEventCancelable;
    void reuse(EventEnumValue value) override {
        Event_CommonEventCancelable::reuse(value);
        arg1.clear();
        arg2.reset();
    }
    Event_CommonEventArgCancelable& setArg1(std::string value) { arg1 = std::move(value); return *this; }
    Event_CommonEventArgCancelable& setArg2(std::any value) { arg2 = std::move(value); return *this; }

    std::string arg1;
    std::any arg2;
};

class Event_CommonEventArgInt : public Event_CommonEvent {
public:
    using Event_CommonEvent::Event_CommonEvent;
    void reuse(EventEnumValue value) override {
        Event_CommonEvent::reuse(value);
        arg1.clear();
        arg2 = 0;
        arg3.reset();
    }
    Event_CommonEventArgInt& setArg1(std::string value) { arg1 = std::move(value); return *this; }
    Event_CommonEventArgInt& setArg2(int value) { arg2 = value; return *this; }
    Event_CommonEventArgInt& setArg3(std::any value) { arg3 = std::move(value); return *this; }

    std::string arg1;
    int arg2 = 0;
    std::any arg3;
};

class Event_CommonEventArgIntCancelable : public Event_CommonEventCancelable {
public:
    using Event_CommonEventCancelable::Event_CommonEventCancelable;
    void reuse(EventEnumValue value) override {
        Event_CommonEventCancelable::reuse(value);
        arg1.clear();
        arg2 = 0;
        arg3.reset();
    }
    Event_CommonEventArgIntCancelable& setArg1(std::string value) { arg1 = std::move(value); return *this; }
    Event_CommonEventArgIntCancelable& setArg2(int value) { arg2 = value; return *this; }
    Event_CommonEventArgIntCancelable& setArg3(std::any value) { arg3 = std::move(value); return *this; }

    std::string arg1;
    int arg2 = 0;
    std::any arg3;
};

class Event_CommonEventArgInt64 : public Event_CommonEvent {
public:
    using Event_CommonEvent::Event_CommonEvent;
    void reuse(EventEnumValue value) override {
        Event_CommonEvent::reuse(value);
        arg1.clear();
        arg2 = 0;
    }
    Event_CommonEventArgInt64& setArg1(std::string value) { arg1 = std::move(value); return *this; }
    Event_CommonEventArgInt64& setArg2(int64_t value) { arg2 = value; return *this; }

    std::string arg1;
    int64_t arg2 = 0;
};
