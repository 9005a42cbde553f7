// Moves a panel down by the safe area's distance from the bottom of the screen, once, when it is
// created; a panel stretched over its parent keeps its bottom edge on the parent's.
#pragma once
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

class SafeAreaWithNotch : public engine::Component {
public:
    void Init();
    void UpdateRect();

    void Awake() override {
        Init();
        UpdateRect();
    }

private:
    bool Stretched() const;
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::RectTransform> mRect;
    engine::Vector2 mInitPos;
    bool mHasInit = false;
};
