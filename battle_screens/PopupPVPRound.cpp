/*
 * Shows the round number, plays the banner animation in a coroutine and closes when it ends, which
 * completes the result the opener waits on.
 */
#include "battle_screens/PopupPVPRound.h"

#include "framework/ControlLookup.h"
#include "framework/InterfaceAnimation.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

void PopupPVPRound::Awake() {
    WindowBase::Awake();
    mText_Round = FindControl<engine::Text>(gameObject(), "Text_Round");
    mAnimation = FindControl<engine::Animator>(gameObject(), "Animation");
}

std::shared_ptr<WindowResult<>> PopupPVPRound::OpenPopup(int round) {
    Open();
    if (auto* text = mText_Round.Get()) text->text = StringTable::GetStringFormatKey(StringConstants::PVP_ROUND, round);
    // A playback left from an earlier opening would close the new banner too early when it ended.
    if (!mPlaying.IsDone()) StopCoroutine(mPlaying);
    mPlaying = StartCoroutine(CoPlay(engine::Ref<PopupPVPRound>(this)));
    RenewWindowResult(mResult);
    return mResult;
}

engine::Routine PopupPVPRound::CoPlay(engine::Ref<PopupPVPRound> self) {
    auto* popup = self.Get();
    if (!popup) co_return;
    // Without an animator there is nothing to wait for, and the routine goes straight to closing.
    if (auto* animation = popup->mAnimation.Get()) {
        engine::Coroutine played = ExtensionComponents::StartUIAnimation(popup, animation, false);
        co_await played;
    }
    // Looked up again because the popup may have been destroyed while the animation played.
    if (auto* p = self.Get()) p->Close();
}

void PopupPVPRound::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
