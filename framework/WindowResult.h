// The answer of a popup, awaited by the routine that opened it:
//   auto result = popup->Open(...);
//   co_await result;            // resumes on the first frame after the popup is done
//   if (result->Value) ...
// Created by the popup each time it opens and completed once when it closes.
// WindowResult<> carries no value; WindowResult<T> carries a T.
#pragma once
#include <memory>

#include "engine/Routine.h"

template <typename T = void>
class WindowResult : public engine::YieldInstruction {
public:
    bool IsDone = false;
    T Value{};
    // A second Done overwrites the value.
    void Done(T value) {
        IsDone = true;
        Value = std::move(value);
    }
    bool KeepWaiting() const override { return !IsDone; }
    static std::shared_ptr<WindowResult> Make() { return std::make_shared<WindowResult>(); }
};

template <>
class WindowResult<void> : public engine::YieldInstruction {
public:
    bool IsDone = false;
    void Done() { IsDone = true; }
    bool KeepWaiting() const override { return !IsDone; }
    static std::shared_ptr<WindowResult> Make() { return std::make_shared<WindowResult>(); }
};

// A popup opened again while open hands out a new result; the earlier opener's result is
// completed first, so nothing waits on it for ever.
inline void RenewWindowResult(std::shared_ptr<WindowResult<>>& slot) {
    if (slot && !slot->IsDone) slot->Done();
    slot = WindowResult<>::Make();
}
