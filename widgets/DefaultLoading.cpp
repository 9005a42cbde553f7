/*
 * Runs the loading screen's display. Awake binds the bar and labels by name and then hides the
 * object; showing it sets a tip, and CoWaitAsyncOperation polls the load and passes each value to
 * ShowProgress. A control that was not found is skipped.
 */
#include "widgets/DefaultLoading.h"

#include "engine/Format.h"
#include "engine/Rounding.h"
#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

void DefaultLoading::Awake() {
    LoadingBase::Awake();
    auto& root = gameObject();
    mProgressLoadingBar = FindControl<ProgressBar>(root, "ProgressLoadingBar");
    mText_Progress = FindControl<engine::Text>(root, "Text_Progress");
    mText_Tip = FindControl<engine::Text>(root, "Text_Tip");
    gameObject().SetActive(false);
}

void DefaultLoading::ShowLoadingCanvas() {
    gameObject().SetActive(true);
    if (auto* tip = mText_Tip.Get()) tip->text = StringTable::GetString(StringConstants::TIP());
}

void DefaultLoading::HideLoadingCavnas() { gameObject().SetActive(false); }

void DefaultLoading::ShowProgress(float progress, const std::string& text) {
    if (auto* label = mText_Progress.Get()) label->text = text;
    if (auto* bar = mProgressLoadingBar.Get()) bar->SetFillAmount(progress);
}

engine::Routine DefaultLoading::CoWaitAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) {
    // A null operation ends the routine at once and leaves the display untouched.
    while (operation) {
        // Completion is tested before the progress is read, so the screen ends on a full bar and
        // 100% whatever the last reported progress was.
        if (operation->IsDone()) {
            ShowProgress(1, "100%");
            co_return;
        }
        float progress = operation->Progress();
        // Halves go to the even neighbour: 0.125 shows 12%, 0.375 shows 38%.
        int percent = static_cast<int>(engine::RoundToEven(static_cast<double>(progress) * 100.0));
        ShowProgress(progress, engine::Format("{0}%", percent));
        co_await engine::NextFrame();
    }
}
