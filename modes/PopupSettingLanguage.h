// Two small windows the settings popup opens. PopupSettingLanguage offers a button per language
// the game ships (each marked by its LanguageButton); a choice asks first and, confirmed, is
// stored in the option record and applied to every shown text before the popup closes.
// PopupProducers plays the credits once and closes itself at their end, or earlier by the back key.
//
//   auto closed = registry->PopupLanguage()->OpenPopup();
//   co_await closed;   // LocalizationBase::Language() tells whether the language changed
#pragma once
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/LanguageButton.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class PopupSettingLanguage : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    void Close() override;
    void OnBackButton() override { Close(); }
    // Bound to each language button, with that button's mark.
    void OnClickLanguage(LanguageButton* button);

    bool IsAsking() const { return !mAsk.IsDone(); }

private:
    static engine::Routine CoWaitChangeLanguage(engine::Ref<PopupSettingLanguage> self, SupportedLanguage language);

    Result mResult;
    engine::Coroutine mAsk;
};

class PopupProducers : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup();
    // Also stops the credits' routine.
    void Close() override;
    void OnBackButton() override { Close(); }

    engine::Ref<engine::Animator> mAnim;

private:
    static engine::Routine CoWaitAnimator(engine::Ref<PopupProducers> self);

    Result mResult;
    engine::Coroutine mCredits;
};
