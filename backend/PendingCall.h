// The yieldable answer of one backend call as the player model waits on it. The network code
// creates it, fills Result and sets IsSucceeded, then IsDone; the model co_awaits it.
#pragma once
#include <memory>

#include "engine/Routine.h"

template <typename T>
class PendingCall : public engine::YieldInstruction {
public:
    bool IsDone = false;
    bool IsSucceeded = false;
    T Result{};

    void Finish(bool succeeded, T result = T{}) {
        IsSucceeded = succeeded;
        Result = std::move(result);
        IsDone = true;
    }
    bool KeepWaiting() const override { return !IsDone; }
    static std::shared_ptr<PendingCall> Make() { return std::make_shared<PendingCall>(); }
};
