/*
 * Shows short messages over the game by switching prepared windows on and off from coroutines.
 * Awake looks up the controls by name and publishes the instance that callers go through. The
 * toast overloads all end in the one taking text and colour, which keeps a handle to its routine
 * so that it can be replaced; the maintenance warning has its own window and runs beside the
 * toast.
 */
#include "framework/ToastManager.h"

#include "framework/ControlLookup.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"

void ToastManager::Awake() {
    auto& root = gameObject();
    mWindow = FindControlRef(root, "Window");
    mToastText = FindControl<engine::Text>(root, "ToastText");
    mCheckWindow = FindControlRef(root, "CheckWindow");
    mCheckText = FindControl<engine::Text>(root, "CheckText");
    if (auto* window = mWindow.Get()) mAnimator = engine::Ref<engine::Animator>(window->GetComponent<engine::Animator>());
    Instance = engine::Ref<ToastManager>(this);
}

void ToastManager::Show(const std::string& message, engine::Color color) {
    // The stopped routine never reaches its closing lines, so the window stays up for the new
    // text.
    if (!mToast.IsDone()) StopCoroutine(mToast);
    mToast = StartCoroutine(CoShowToast(message, color));
}

void ToastManager::Show(int messageIndex) { Show(StringTable::GetString(messageIndex)); }
void ToastManager::Show(int messageIndex, engine::Color color) { Show(StringTable::GetString(messageIndex), color); }
void ToastManager::Show(const std::string& message, float) { Show(message); }
void ToastManager::Show(int messageIndex, float) { Show(messageIndex); }
void ToastManager::Show(int messageIndex, engine::Color color, float) { Show(messageIndex, color); }

void ToastManager::ShowCheck(const std::string& time) {
    StartCoroutine(CoShowCheck(StringTable::GetStringFormat(StringConstants::TOAST_INSPECT_MESSAGE, {time})));
}

// Text and colour come by value because the routine outlives the call to Show and the string
// passed to it.
engine::Routine ToastManager::CoShowToast(std::string message, engine::Color color) {
    if (auto* window = mWindow.Get()) window->SetActive(true);
    if (auto* text = mToastText.Get()) {
        text->text = std::move(message);
        text->color = color;
    }
    if (auto* animator = mAnimator.Get()) {
        animator->SetEnabled(true);
        animator->Restart();
    }
    while (true) {
        co_await engine::NextFrame();
        auto* animator = mAnimator.Get();
        // Normalized time 1 is the end of one pass. A destroyed animator also ends the wait, so
        // the window is still hidden.
        if (!animator || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) break;
    }
    if (auto* animator = mAnimator.Get()) animator->SetEnabled(false);
    if (auto* window = mWindow.Get()) window->SetActive(false);
}

engine::Routine ToastManager::CoShowCheck(std::string text) {
    if (auto* window = mCheckWindow.Get()) window->SetActive(true);
    if (auto* label = mCheckText.Get()) label->text = std::move(text);
    co_await engine::WaitForSeconds(CHECK_DISPLAY_SECONDS);
    if (auto* window = mCheckWindow.Get()) window->SetActive(false);
}
