/*
 * Remembers the panel's first position and moves it down from there by the bottom inset of the
 * safe area. Init must run before UpdateRect, since it finds the canvas and the rectangle and
 * records that position; because the shift starts from it, repeated updates do not add up.
 */
#include "widgets/SafeAreaWithNotch.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Screen.h"

using engine::Vector2;

bool SafeAreaWithNotch::Stretched() const {
    auto* rect = mRect.Get();
    return rect && rect->anchorMin == Vector2{0, 0} && rect->anchorMax == Vector2{1, 1};
}

void SafeAreaWithNotch::Init() {
    if (mHasInit) return;
    engine::GameObject* root = &gameObject();
    while (root->Parent()) root = root->Parent();
    mCanvas = engine::Ref<engine::Canvas>(root->GetComponentInChildren<engine::Canvas>(true));
    mRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    mHasInit = true;
    auto* rect = mRect.Get();
    if (!rect) return;
    // The anchors are drawn together for the reading and put back after it, so the position is
    // measured from the parent's centre, just as UpdateRect sets it.
    if (Stretched()) {
        Vector2 min = rect->anchorMin, max = rect->anchorMax;
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        mInitPos = rect->AnchoredPosition();
        rect->anchorMin = min;
        rect->anchorMax = max;
    } else {
        mInitPos = rect->AnchoredPosition();
    }
}

void SafeAreaWithNotch::UpdateRect() {
    auto* rect = mRect.Get();
    auto* canvas = mCanvas.Get();
    if (!rect) return;
    if (!canvas || !(canvas->scaleFactor > 0) || std::isinf(canvas->scaleFactor)) {
        engine::Log::Error("SafeAreaWithNotch on '" + gameObject().Name() + "' has no canvas with a usable scale factor");
        return;
    }
    // Converts pixels to canvas units: an inset of 60 at scale factor 2 moves the panel by 30.
    float d = engine::Screen::safeArea.y / canvas->scaleFactor;
    Vector2 shifted{mInitPos.x, mInitPos.y - d};
    if (!Stretched()) {
        rect->SetAnchoredPosition(shifted);
        return;
    }
    Vector2 min = rect->anchorMin, max = rect->anchorMax;
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->SetAnchoredPosition(shifted);
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->SetOffsetMin({rect->OffsetMin().x, 0});
}
