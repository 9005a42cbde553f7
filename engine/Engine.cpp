#include "engine/Engine.h"

#include <algorithm>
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

void Engine::Step() {
    double now = mClock->Now();
    Time::BeginFrame(now - mLast, now - mStart);
    mLast = now;

    mScenes.Tick();
    mPresenter->PollInput(*this);
    Input::Deliver();
    mWorld.RunUpdate();
    mScheduler.ResumeAll();
    mWorld.RunLateUpdate();
    RunSystems(Phase::Animation);
    RunSystems(Phase::Triggers);
    mWorld.FreeDestroyed();
    mPresenter->Present(*this);
    auto callbacks = mEndOfFrame;
    for (auto& [id, c] : callbacks) c();
}

void Engine::Run(uint64_t maxFrames) {
    for (uint64_t frame = 0; !Application::QuitRequested() && (maxFrames == 0 || frame < maxFrames); ++frame) {
        Step();
        // On the fixed clock (a scripted run in a window) frames run flat out, one step each.
        if (mPresenter->RealTime() && mClock->FollowsWallTime()) {
            int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            double target = mLast + 1.0 / fps;
            double wait = target - mClock->Now();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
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
    mEndOfFrame.emplace_back(id, std::move(callback));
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
