/*
 * Play and Stop set a flag, and Show copies it to the enabled state of each Image on the object.
 */
#include "widgets/ShinyEffect.h"

#include "engine/Image.h"

void ShinyEffect::Play() {
    mPlaying = true;
    Show();
}

void ShinyEffect::Stop() {
    mPlaying = false;
    Show();
}

void ShinyEffect::Show() {
    if (IsDestroyed()) return;
    for (auto* image : gameObject().GetComponents<engine::Image>()) image->SetEnabled(mPlaying);
}
