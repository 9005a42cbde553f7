#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {
namespace {
Engine* gEngine = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock, std::unique_ptr<Presenter> presenter)
    : mClock(std::move(clock)), mPresenter(std::move(presenter)) {
    gEngine = this;
    Time::Reset();
    Input::Reset();
    Application::Reset();
    mStart = mLast = mClock->Now();
}

Engine::~Engine() {
    mScheduler.StopAll();
    // Free every object while the world and scheduler still exist.
    for (auto& r : std::vector(mWorld.sceneRoots)) Destroy(r.get());
    for (auto& r : std::vector(mWorld.persistentRoots)) Destroy(r.get());
    mWorld.FreeDestroyed();
    if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::Current() { return *gEngine; }

void RealClock::WaitUntil(double seconds) {
    const double wait = seconds - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Engine::Step() {
    double now = mClock->Now();
    RunFrame(now - mLast, now - mStart, true, true);
    mLast = now;
}

void Engine::RunFrame(double unscaledDelta, double realtime, bool pollInput, bool present) {
    Time::BeginFrame(unscaledDelta, realtime);
    mScenes.Tick();
    if (pollInput) mPresenter->PollInput(*this);
    Input::Deliver();
    mWorld.RunUpdate();
    mScheduler.ResumeAll();
    mWorld.RunLateUpdate();
    RunSystems(Phase::Animation);
    RunSystems(Phase::Triggers);
    mWorld.FreeDestroyed();
    if (present) mPresenter->Present(*this);
    RunEndOfFrame();
}

void Engine::RunEndOfFrame() {
    // The callbacks listed at the start all run, even one removed meanwhile; one added waits for
    // the next frame. The list of this pass sits in a buffer kept at size (a pass inside a pass,
    // should a callback step the engine, has its own).
    thread_local std::vector<std::shared_ptr<std::function<void()>>> scratch;
    thread_local int depth = 0;
    std::vector<std::shared_ptr<std::function<void()>>> nested;
    auto& callbacks = depth == 0 ? scratch : nested;
    for (auto& [id, c] : mEndOfFrame) callbacks.push_back(c);
    struct Depth {
        int& depth;
        std::vector<std::shared_ptr<std::function<void()>>>& list;
        ~Depth() {
            --depth;
            list.clear();
        }
    } inPass{++depth, callbacks};
    for (std::size_t i = 0; i < callbacks.size(); ++i) (*callbacks[i])();
}

void Engine::Run(uint64_t maxFrames) {
    if (mPresenter->RealTime() && mClock->FollowsWallTime()) {
        RunPaced(maxFrames);
        return;
    }
    // Headless, or a scripted run in a window on the fixed clock: flat out, one step each.
    for (uint64_t frame = 0; !Application::QuitRequested() && (maxFrames == 0 || frame < maxFrames); ++frame) Step();
}

void Engine::RunPaced(uint64_t maxFrames) {
    auto more = [&](uint64_t frames) { return !Application::QuitRequested() && (maxFrames == 0 || frames < maxFrames); };
    uint64_t frames = 0;
    // Steps are counted from `origin`, so rounding never adds up over a long run.
    double origin = mClock->Now();
    uint64_t stepped = 0;
    while (more(frames)) {
        const double now = mClock->Now();
        if (Application::IsPaused()) {
            // The platform's events still come (the one that ends the pause among them).
            mPresenter->PollInput(*this);
            origin = now;
            stepped = 0;
            mClock->WaitUntil(now + kFixedStep);
            continue;
        }
        // A hair of slack: waiting until a step's moment must make that step due despite rounding.
        const double due = std::floor((now - origin) / kFixedStep + 1e-6);
        uint64_t owed = due > static_cast<double>(stepped) ? static_cast<uint64_t>(due) - stepped : 0;
        if (owed == 0) {
            mClock->WaitUntil(origin + static_cast<double>(stepped + 1) * kFixedStep);
            continue;
        }
        if (owed > static_cast<uint64_t>(kMaxStepsPerDraw)) {
            // A stall (a dragged window, a slow disk): the time beyond a few steps is let go.
            origin += static_cast<double>(owed - kMaxStepsPerDraw) * kFixedStep;
            owed = kMaxStepsPerDraw;
        }
        for (uint64_t i = 0; i < owed && more(frames); ++i) {
            const bool last = i + 1 == owed || (maxFrames != 0 && frames + 1 == maxFrames);
            RunFrame(kFixedStep, now - mStart, i == 0, last);
            ++stepped;
            ++frames;
        }
        mLast = now;
    }
}

int Engine::AddSystem(Phase phase, std::function<void()> tick) {
    int id = mNextId++;
    mSystems.push_back({id, phase, std::move(tick)});
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(mSystems, [id](auto& s) { return s.id == id; });
}

int Engine::AddEndOfFrame(std::function<void()> callback) {
    int id = mNextId++;
    mEndOfFrame.emplace_back(id, std::make_shared<std::function<void()>>(std::move(callback)));
    return id;
}

void Engine::RemoveEndOfFrame(int id) {
    std::erase_if(mEndOfFrame, [id](auto& p) { return p.first == id; });
}

void Engine::RunSystems(Phase phase) {
    // A system may add or remove systems while it runs: the pass runs the systems listed at its
    // start, found by id, each tick moved out of the list while it runs. A copy of the list would
    // allocate every frame; the ids go in a buffer kept at size (a pass inside a pass has its own).
    thread_local std::vector<int> scratch;
    thread_local int depth = 0;
    std::vector<int> nested;
    std::vector<int>& ids = depth == 0 ? scratch : nested;
    ids.clear();
    for (const auto& s : mSystems)
        if (s.phase == phase) ids.push_back(s.id);
    auto find = [this](int id) {
        return std::find_if(mSystems.begin(), mSystems.end(), [id](const System& s) { return s.id == id; });
    };
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } inPass{++depth};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        auto at = find(id);
        if (at == mSystems.end() || !at->tick) continue;
        std::function<void()> tick = std::move(at->tick);
        struct PutBack {
            std::function<void()>& tick;
            int id;
            decltype(find)& lookup;
            std::vector<System>& systems;
            ~PutBack() {
                // Unless the system was removed while it ran.
                if (auto again = lookup(id); again != systems.end()) again->tick = std::move(tick);
            }
        } putBack{tick, id, find, mSystems};
        tick();
    }
}

}  // namespace engine
