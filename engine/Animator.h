// A stand-in for authored interface and figure animations: named states with lengths. The
// current state's time advances in the animation phase at the animator's speed (scaled time);
// its normalised time passes 1 at the end of the first cycle and keeps growing. Enabling the
// animator, or Restart(), starts over from the default state.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PhaseTicks.h"

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
};

// A runtime controller: the set of states, the first being the default.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorState> states;
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    bool loop = false;
    float normalizedTime = 0;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    float speed = 1;
    bool unscaledTime = false;

    const std::shared_ptr<const AnimatorController>& Controller() const { return mController; }
    // Swaps the set of states; the animator starts over from the new default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Starts a state from `normalizedTime`. False (with an error logged) when there is no such state.
    bool Play(const std::string& state, float normalizedTime = 0);
    void Restart();
    bool HasState(const std::string& state) const;
    // Layer 0 is the only layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    void OnEnable() override;
    void OnDisable() override { mTick.Stop(); }

private:
    void Advance();
    const AnimatorState* Find(const std::string& name) const;
    std::shared_ptr<const AnimatorController> mController;
    int mState = -1;
    float mTime = 0;  // seconds into the current state
    PhaseTick mTick;
};

}  // namespace engine
