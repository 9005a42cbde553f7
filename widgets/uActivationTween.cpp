/*
 * Rewinds each tween before playing it forward, so one that already finished runs again in full
 * when the object is next shown.
 */
#include "widgets/uActivationTween.h"

#include "engine/Tween.h"

void uActivationTween::OnEnable() {
    for (auto* tween : gameObject().GetComponents<engine::TweenPosition>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    for (auto* tween : gameObject().GetComponents<engine::TweenScale>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}
