/*
 * Sends each press to the shared hook; silent while that is unset.
 */
#include "widgets/ButtonSound.h"

void ButtonSound::OnPointerDown(const engine::PointerEvent&) {
    if (PlayEffectSound) PlayEffectSound(EffectSound);
}
