// Per-frame ticks of engine components (animators, skeletons, tweens, sounds, colliders) in one of
// the engine's phases. The first tick of a phase installs one system in the current engine; the
// list goes away with that engine, so a new engine starts with an empty one.
#pragma once
#include <functional>

#include "engine/Engine.h"

namespace engine {

class PhaseTicks {
public:
    // Returns an id for Remove. Ticks run in the order they were added.
    static int Add(Engine::Phase phase, std::function<void()> tick);
    // Harmless when the id is unknown or its engine is gone.
    static void Remove(Engine::Phase phase, int id);
};

// Holds one tick while a component is live: Start in OnEnable, Stop in OnDisable.
class PhaseTick {
public:
    PhaseTick() = default;
    PhaseTick(const PhaseTick&) = delete;
    PhaseTick& operator=(const PhaseTick&) = delete;
    ~PhaseTick() { Stop(); }
    void Start(Engine::Phase phase, std::function<void()> tick) {
        Stop();
        mPhase = phase;
        mId = PhaseTicks::Add(phase, std::move(tick));
    }
    void Stop() {
        if (mId) PhaseTicks::Remove(mPhase, mId);
        mId = 0;
    }

private:
    Engine::Phase mPhase = Engine::Phase::Animation;
    int mId = 0;
};

}  // namespace engine
