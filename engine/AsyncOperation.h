// Progress of something that completes on a later frame (scene loads, bundle loads).
// A routine can co_await it through a shared pointer.
#pragma once
#include <functional>
#include <memory>

#include "engine/Routine.h"

namespace engine {

class AsyncOperation : public YieldInstruction {
public:
    float Progress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    bool KeepWaiting() const override { return !mDone; }
    // Scene loads stop at 0.9 while this is false.
    bool allowSceneActivation = true;

    void SetProgress(float p) { mProgress = p; }
    void Complete() {
        mProgress = 1;
        mDone = true;
        if (auto c = std::move(mCompleted)) c();
    }
    void OnCompleted(std::function<void()> callback) { mCompleted = std::move(callback); }

private:
    float mProgress = 0;
    bool mDone = false;
    std::function<void()> mCompleted;
};

}  // namespace engine
