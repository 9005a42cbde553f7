// Owns the loading camera and the loading screen shown during scene changes: the screen given,
// or the default one. The camera draws above everything while a screen shows.
#pragma once
#include <memory>

#include "engine/AsyncOperation.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/LoadingBase.h"

class LoadingManager : public engine::Component {
public:
    static inline engine::Ref<LoadingManager> Instance;

    static constexpr float SHOWN_CAMERA_DEPTH = 999;
    static constexpr float HIDDEN_CAMERA_DEPTH = 1;

    // Takes the first loading screen and camera beneath its object.
    void Awake() override;

    // Null shows the default screen.
    void ShowLoadingCanvas(LoadingBase* loadingCanvas = nullptr);
    void HideLoadingCavnas();
    // False until a screen has been shown, then that screen's answer.
    bool IsReady() const;
    // The current screen's progress routine for a scene load; done at once without a screen.
    engine::Coroutine WaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation);

    LoadingBase* DefaultCanvas() const { return mDefaultCanvas.Get(); }
    LoadingBase* CurrentCanvas() const { return mCurrentCanvas.Get(); }
    engine::Camera* LoadingCamera() const { return mCamera.Get(); }

private:
    engine::Ref<LoadingBase> mDefaultCanvas;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<LoadingBase> mCurrentCanvas;
};
