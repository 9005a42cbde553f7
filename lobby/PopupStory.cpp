#include "lobby/PopupStory.h"

#include "framework/InterfaceAnimation.h"

void PopupStory::Awake() {
    WindowBase::Awake();
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (auto* animator = mAnimator.Get()) animator->SetEnabled(false);
}

PopupStory::Result PopupStory::OpenPopup() {
    Open();
    mResult = WindowResult<>::Make();
    mWaitAnim = StartCoroutine(CoWaitAnim());
    return mResult;
}

engine::Routine PopupStory::CoWaitAnim() {
    mAnimation = ExtensionComponents::StartUIAnimation(this, mAnimator.Get());
    co_await mAnimation;
    mWaitAnim = {};  // this routine ends here; Close must not stop it under itself
    Close();
}

void PopupStory::Close() {
    if (!mResult) return;
    WindowBase::Close();
    // A skip stops the story where it is, so a later opening starts it afresh.
    StopCoroutine(mAnimation);
    if (auto* animator = mAnimator.Get()) animator->SetEnabled(false);
    if (auto result = std::move(mResult)) result->Done();
    if (!mWaitAnim.IsDone()) StopCoroutine(mWaitAnim);
}
