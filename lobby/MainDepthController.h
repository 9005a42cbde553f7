// The lobby's background layer behind the page strip ("MainDepth"): sized to the background
// canvas "DepthBGCanvas" when first enabled; the strip moves it along with the pages.
#pragma once
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

class MainDepthController : public engine::Component {
public:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::RectTransform> mCanvas;
    engine::Ref<engine::RectTransform> mRect;
};
