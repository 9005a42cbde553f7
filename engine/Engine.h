// The engine: owns the world, the routine scheduler, the scenes and the clock, and runs frames.
//
// Each frame, in this fixed order:
//   1. input is delivered (taps, drags, keys, back key);
//   2. Update of every live component, in creation order (Start before its first Update);
//   3. routines are resumed, in the order they were started;
//   4. LateUpdate;
//   5. animation systems advance (animators, skeletons, tweens); their events fire;
//   6. trigger contacts are computed and delivered;
//   7. destroyed objects are freed; the presenter draws.
// A pending asynchronous scene load advances just before step 1.
//
// Headless (and on any clock that does not follow the wall), each frame takes the clock's step
// and frames run flat out. In a window on the real clock every frame is one fixed step of
// kFixedStep unscaled seconds (the time scale applies as headless): the loop runs as many as
// real time owes, at most kMaxStepsPerDraw per drawn frame (a stall drops the rest), polling input
// before the first and drawing after the last; while the application is paused it runs none and
// owes none. So a step in the window is exactly a headless step.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Presenter.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

class Engine {
public:
    enum class Phase { Animation = 5, Triggers = 6 };
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerDraw = 4;

    // One engine at a time; creating it makes it current. Headless on a fixed clock by default.
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>(),
                    std::unique_ptr<Presenter> presenter = std::make_unique<HeadlessPresenter>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    // One frame on the clock's time.
    void Step();
    // Runs frames until the application quits or `maxFrames` have run (0: no limit).
    void Run(uint64_t maxFrames = 0);

    // A system ticked once a frame in its phase (animators, skeletons, tweens, triggers).
    int AddSystem(Phase phase, std::function<void()> tick);
    void RemoveSystem(int id);

    // Called at the end of each frame, after drawing (tools, scripted input, traces).
    int AddEndOfFrame(std::function<void()> callback);
    void RemoveEndOfFrame(int id);

    Clock& clock() { return *mClock; }
    Presenter& presenter() { return *mPresenter; }
    void SetPresenter(std::unique_ptr<Presenter> presenter) { mPresenter = std::move(presenter); }
    World& world() { return mWorld; }
    Scheduler& scheduler() { return mScheduler; }
    SceneManager& scenes() { return mScenes; }

    // A routine owned by nobody: it runs until it ends or StopAll.
    Coroutine StartRoutine(Routine routine) { return mScheduler.Start(std::move(routine), nullptr); }

private:
    struct System {
        int id;
        Phase phase;
        std::function<void()> tick;
    };
    void RunSystems(Phase phase);
    void RunFrame(double unscaledDelta, double realtime, bool pollInput, bool present);
    // The window's loop on the real clock: fixed steps as real time owes them.
    void RunPaced(uint64_t maxFrames);

    std::unique_ptr<Clock> mClock;
    std::unique_ptr<Presenter> mPresenter;
    World mWorld;
    Scheduler mScheduler;
    SceneManager mScenes;
    std::vector<System> mSystems;
    // Shared so a pass can hold the callbacks listed at its start without copying them.
    std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> mEndOfFrame;
    void RunEndOfFrame();
    int mNextId = 1;
    double mStart = 0, mLast = 0;
};

}  // namespace engine
