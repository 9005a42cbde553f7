// The loading screen the game uses: a random tip, and the scene load's progress as a percentage
// and a bar. Hidden until a scene change shows it.
#pragma once
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/LoadingBase.h"
#include "widgets/ProgressBar.h"

class DefaultLoading : public LoadingBase {
public:
    void Awake() override;
    void ShowLoadingCanvas() override;
    void HideLoadingCavnas() override;

protected:
    // Once a frame until the load is done: the percentage rounded half to even, the bar unrounded.
    engine::Routine CoWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) override;

private:
    void ShowProgress(float progress, const std::string& text);

    engine::Ref<ProgressBar> mProgressLoadingBar;
    engine::Ref<engine::Text> mText_Progress;
    engine::Ref<engine::Text> mText_Tip;
};
