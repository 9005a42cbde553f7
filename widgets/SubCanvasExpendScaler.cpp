/*
 * Fits the rectangle to the screen by choosing one scale and deriving the size from it. UpdateSize
 * runs on enabling and on every late update, so it compares its inputs with those it last used and
 * returns early when none has changed.
 */
#include "widgets/SubCanvasExpendScaler.h"

#include <cmath>
#include <limits>

#include "engine/RectTransform.h"
#include "engine/Screen.h"

void SubCanvasExpendScaler::UpdateSize() {
    // Searched again whenever either reference is empty; the walk upward stops at the nearest root
    // canvas.
    if (!mCachedCanvas || !mCachedCanvasScaler) {
        engine::Canvas* root = nullptr;
        for (engine::GameObject* o = &gameObject(); o && !root; o = o->Parent())
            if (auto* canvas = o->GetComponent<engine::Canvas>(); canvas && canvas->IsRootCanvas()) root = canvas;
        mCachedCanvas = engine::Ref<engine::Canvas>(root);
        mCachedCanvasScaler = engine::Ref<engine::CanvasScaler>(root ? root->GetComponent<engine::CanvasScaler>() : nullptr);
    }
    auto* canvas = mCachedCanvas.Get();
    auto* scaler = mCachedCanvasScaler.Get();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!canvas || !scaler || !rect) return;
    float factor = canvas->scaleFactor;
    // A zero or endless factor would give an endless or empty scale.
    if (!(factor > 0) || std::isinf(factor)) return;

    const int screenW = engine::Screen::width, screenH = engine::Screen::height;
    const engine::Vector2 ref = scaler->referenceResolution;
    if (screenW == mScreenWidth && screenH == mScreenHeight && ref == mRefResolution && factor == mCanvasScaleFactor) return;
    mScreenWidth = screenW;
    mScreenHeight = screenH;
    mRefResolution = ref;
    mCanvasScaleFactor = factor;

    rect->transform().localPosition = {0, 0, 0};
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};

    // With a reference of 1920 x 1080 and a screen of 2400 x 1080 the screen is wider, so s = 2400
    // / 1920 = 1.25 and the size is 1920 x 864, which scales back to 2400 x 1080.
    bool byWidth = mMode == ScaleType::BasedOnHeight ? false
                 : mMode == ScaleType::BasedOnBoth   ? ref.x / ref.y < static_cast<float>(screenW) / static_cast<float>(screenH)
                                                     : true;
    float s = byWidth ? screenW / ref.x : screenH / ref.y;
    if (!(s >= std::numeric_limits<float>::denorm_min())) return;
    // Dividing by the factor cancels the root canvas's own scaling.
    rect->transform().localScale = engine::Vector3{s, s, s} / factor;
    rect->sizeDelta = byWidth ? engine::Vector2{ref.x, screenH / s} : engine::Vector2{screenW / s, ref.y};
}
