/*
 * Awake finds the background canvas and this object's rectangle; Start sets x to 0, keeps y and
 * copies the canvas size, leaving the size alone without a canvas.
 */
#include "lobby/MainDepthController.h"

void MainDepthController::Awake() {
    auto* canvas = engine::GameObject::Find("DepthBGCanvas");
    mCanvas = engine::Ref<engine::RectTransform>(canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr);
    mRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void MainDepthController::Start() {
    auto* rect = mRect.Get();
    if (!rect) return;
    rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
    if (auto* canvas = mCanvas.Get()) rect->sizeDelta = canvas->Size();
}
