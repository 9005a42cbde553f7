/*
 * Passes loading requests on to one current screen and moves its camera up or down in depth. Awake
 * finds the camera and the default screen, so it has to run before a show that relies on them.
 * ShowLoadingCanvas picks the current screen, which the hide, ready and wait calls then use.
 */
#include "framework/LoadingManager.h"

void LoadingManager::Awake() {
    mDefaultCanvas = engine::Ref<LoadingBase>(GetComponentInChildren<LoadingBase>(true));
    mCamera = engine::Ref<engine::Camera>(GetComponentInChildren<engine::Camera>(true));
    Instance = engine::Ref<LoadingManager>(this);
}

void LoadingManager::ShowLoadingCanvas(LoadingBase* loadingCanvas) {
    if (auto* camera = mCamera.Get()) camera->depth = SHOWN_CAMERA_DEPTH;
    mCurrentCanvas = loadingCanvas ? engine::Ref<LoadingBase>(loadingCanvas) : mDefaultCanvas;
    if (auto* canvas = mCurrentCanvas.Get()) canvas->ShowLoadingCanvas();
}

void LoadingManager::HideLoadingCavnas() {
    if (auto* camera = mCamera.Get()) camera->depth = HIDDEN_CAMERA_DEPTH;
    // The current screen stays set after hiding, so IsReady and WaitAsyncOperation still go to it.
    if (auto* canvas = mCurrentCanvas.Get()) canvas->HideLoadingCavnas();
}

bool LoadingManager::IsReady() const {
    auto* canvas = mCurrentCanvas.Get();
    return canvas && canvas->IsReady();
}

engine::Coroutine LoadingManager::WaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) {
    auto* canvas = mCurrentCanvas.Get();
    if (!canvas) return {};
    return canvas->WaitAsyncOperation(std::move(operation));
}
