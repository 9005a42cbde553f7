/*
 * Turns the animator's normalized time into a page index each late update and makes that page the
 * active one.
 */
#include "lobby/StoryPages.h"

#include <algorithm>
#include <cmath>

void StoryPages::Awake() {
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    Show(-1);
}

void StoryPages::LateUpdate() {
    auto* animator = mAnimator.Get();
    if (!animator || !animator->IsActiveAndEnabled() || mPages.empty()) return;
    float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    int count = static_cast<int>(mPages.size());
    // With 4 pages a time of 0.6 gives floor(2.4), page 2; at 1.0 and beyond the clamp holds page
    // 3.
    Show(std::clamp(static_cast<int>(std::floor(time * static_cast<float>(count))), 0, count - 1));
}

void StoryPages::Show(int page) {
    mCurrent = page;
    for (int i = 0; i < static_cast<int>(mPages.size()); ++i)
        if (auto* object = mPages[i].Get()) object->SetActive(i == page);
}
