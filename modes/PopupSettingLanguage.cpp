/*
 * Handles the language choice and the credits, two windows that each complete their result in
 * Close. A confirmed language goes to the option record, then to the localization, and only then
 * does the window close. The credits close themselves from the routine that waits for their
 * animation.
 */
#include "modes/PopupSettingLanguage.h"

#include "backend/ServiceContext.h"
#include "framework/ControlLookup.h"
#include "framework/GlobalPopupManager.h"
#include "framework/InterfaceAnimation.h"
#include "framework/LocalizationBase.h"
#include "framework/OptionSaveData.h"
#include "framework/StringConstants.h"

// ---- language ----

PopupSettingLanguage::Result PopupSettingLanguage::OpenPopup() {
    Open();
    RenewWindowResult(mResult);
    return mResult;
}

void PopupSettingLanguage::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}

void PopupSettingLanguage::OnClickLanguage(LanguageButton* button) {
    // One question at a time: clicks made while the confirmation is open are ignored.
    if (!button || IsAsking()) return;
    mAsk = StartCoroutine(CoWaitChangeLanguage(engine::Ref<PopupSettingLanguage>(this), button->Language));
}

engine::Routine PopupSettingLanguage::CoWaitChangeLanguage(engine::Ref<PopupSettingLanguage> self,
                                                           SupportedLanguage language) {
    auto* popups = GlobalPopupManager::Instance.Get();
    if (!popups) co_return;
    auto answer = popups->Open(StringConstants::TITLE_NOTICE, StringConstants::POPUP_CHANGE_LANGUAGE,
                               StringConstants::CONFIRM, StringConstants::CANCEL, true);
    co_await answer;
    // A refusal, or a window gone during the question, changes neither the record nor the shown
    // language.
    if (!self || !answer->Value) co_return;
    // Without an option record the language is still applied below, just not stored.
    if (auto* options = ServiceContext::CurrentOptions("PopupSettingLanguage")) options->SelectedLanguage = language;
    LocalizationBase::SetLanguage(language);
    // Closing comes after SetLanguage because whoever awaits the result compares the language as
    // soon as it completes.
    self->Close();
}

// ---- credits ----

void PopupProducers::Awake() {
    WindowBase::Awake();
    mAnim = FindControl<engine::Animator>(gameObject(), "Anim");
}

PopupProducers::Result PopupProducers::OpenPopup() {
    Open();
    // Opened again while playing: the credits start over, once.
    if (!mCredits.IsDone()) StopCoroutine(mCredits);
    mCredits = StartCoroutine(CoWaitAnimator(engine::Ref<PopupProducers>(this)));
    RenewWindowResult(mResult);
    return mResult;
}

void PopupProducers::Close() {
    WindowBase::Close();
    // After an early close this ends the wait for the animation, which would otherwise call Close
    // again at its end.
    StopAllCoroutines();
    if (auto result = std::move(mResult)) result->Done();
}

engine::Routine PopupProducers::CoWaitAnimator(engine::Ref<PopupProducers> self) {
    // Without an animator there is nothing to wait for, and the routine goes straight to closing.
    if (auto* anim = self ? self->mAnim.Get() : nullptr) {
        engine::Coroutine played = ExtensionComponents::StartUIAnimation(self.Get(), anim, false);
        co_await played;
    }
    if (self) self->Close();
}
