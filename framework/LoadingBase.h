// A screen that covers the display during a scene change and follows the scene load's progress.
#pragma once
#include <memory>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class LoadingBase : public engine::Component {
public:
    // Adds the screen's canvas.
    void Awake() override;

    // A screen that prepares itself over several frames answers false until it is done.
    virtual bool IsReady() const { return true; }
    virtual void ShowLoadingCanvas() = 0;
    virtual void HideLoadingCavnas();
    // Starts the progress routine on this screen; wait on the handle for the load to end.
    virtual engine::Coroutine WaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation);

protected:
    virtual engine::Routine CoWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) = 0;
};
