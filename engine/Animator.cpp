/*
 * Tracks which state of a shared controller is current and how many seconds have passed in it.
 * OnEnable restarts and hooks Advance into the animation phase, and OnDisable unhooks it. Time
 * neither wraps nor switches state at the end of a cycle, so callers watch the normalised time and
 * call Play themselves.
 */
#include "engine/Animator.h"

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    mController = std::move(controller);
    // The old index could lie past the end of the new state list.
    Restart();
}

const AnimatorState* Animator::Find(const std::string& name) const {
    if (mController)
        for (auto& s : mController->states)
            if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& state) const { return Find(state) != nullptr; }

bool Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorState* s = Find(state);
    // A failed Play leaves the current state and its time untouched.
    if (!s) {
        Log::Error("Animator.Play: state '" + state + "' could not be found on '" + gameObject().Name() + "'");
        return false;
    }
    // Find returns a pointer into the vector, so the subtraction gives the state's index.
    mState = static_cast<int>(s - mController->states.data());
    mTime = normalizedTime * s->length;
    return true;
}

void Animator::Restart() {
    // -1 stands for no state; Advance and GetCurrentAnimatorStateInfo test for it before using the
    // index.
    mState = mController && !mController->states.empty() ? 0 : -1;
    mTime = 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    if (!mController || mState < 0) return {};
    const AnimatorState& s = mController->states[static_cast<std::size_t>(mState)];
    // A state without length is over as soon as it starts.
    float normalized = s.length > 0 ? mTime / s.length : 1;
    return {s.name, s.length, s.loop, normalized};
}

void Animator::OnEnable() {
    Restart();
    mTick.Start(Engine::Phase::Animation, [this] { Advance(); });
}

void Animator::Advance() {
    if (mState < 0) return;
    mTime += (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed;
    // A negative speed runs back to the start of the state and holds there.
    if (mTime < 0) mTime = 0;
}

}  // namespace engine
