// The story animation's pictures: the pages under this object, shown one at a time in order as
// the animator on the same object plays through its state (page k over the k-th equal share of
// its length). While the animator is off the pages keep their last state.
#pragma once
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class StoryPages : public engine::Component {
public:
    // In order, from the screen template.
    std::vector<engine::Ref<engine::GameObject>> mPages;

    void Awake() override;
    void LateUpdate() override;

    // The page shown, or -1 before the story has started.
    int CurrentPage() const { return mCurrent; }

private:
    void Show(int page);
    engine::Ref<engine::Animator> mAnimator;
    int mCurrent = -1;
};
