// The story shown before the first tutorial battle: its animation plays once and the popup
// closes itself at the end, or at once on skip. The back key does nothing.
#pragma once
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupStory : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }

    Result OpenPopup();
    void OnClickSkip() { Close(); }
    // Once per opening: a skip after the story ended itself does nothing.
    void Close() override;
    void OnBackButton() override {}

private:
    engine::Routine CoWaitAnim();

    engine::Ref<engine::Animator> mAnimator;
    Result mResult;
    engine::Coroutine mWaitAnim;
    engine::Coroutine mAnimation;
};
