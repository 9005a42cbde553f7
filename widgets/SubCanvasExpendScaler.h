// Sizes and scales a sub-canvas to cover the whole screen, keeping the reference resolution along
// one axis and following the screen's aspect along the other. Re-adjusts whenever the screen size,
// the reference resolution or the canvas's scale factor changes.
#pragma once
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

enum class ScaleType { BasedOnBoth = 0, BasedOnHeight = 1, BasedOnWidth = 2 };

class SubCanvasExpendScaler : public engine::Component {
public:
    ScaleType mMode = ScaleType::BasedOnBoth;

    void UpdateSize();

    void OnEnable() override { UpdateSize(); }
    void LateUpdate() override { UpdateSize(); }

private:
    int mScreenWidth = 0, mScreenHeight = 0;
    engine::Vector2 mRefResolution;
    float mCanvasScaleFactor = 0;
    engine::Ref<engine::Canvas> mCachedCanvas;
    engine::Ref<engine::CanvasScaler> mCachedCanvasScaler;
};
