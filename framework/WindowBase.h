// A full-screen panel or a popup on the window manager's stack. Only the top window takes input,
// a panel hides the windows beneath it, and the back key goes to the top window.
//
// A window starts hidden and holding one input lock; the lock is lifted while it is the top of
// the stack. Screens hold further locks while an animation or a request runs. Its object carries
// a canvas (visibility), a canvas group (opacity, input) and a raycaster (touches).
//
//   class PopupPause : public WindowBase {
//   public:
//       Type WindowType() const override { return Type::Popup; }
//       void OnBackButton() override { Close(); }
//   };
#pragma once
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/CanvasBehaviour.h"

class WindowBase : public CanvasBehaviour {
public:
    enum class Type { Popup = 0, Panel = 1 };

    void Awake() override;

    virtual Type WindowType() const = 0;
    // Pushes the window, shows it and fades it in.
    virtual void Open();
    // Takes the window off the stack and hides it.
    virtual void Close();
    // Stack hooks, called by the window manager.
    virtual void OnAfterAdd();
    virtual void OnFocusIn(bool fromBackground);
    virtual void OnFocusOut(bool toBackground);
    virtual void OnHiddenByPanel(bool hidden);
    virtual void OnBeforeRemove();
    // The back key while this is the top window and unlocked.
    virtual void OnBackButton() = 0;

    void TrackWindow();
    void UntrackWindow();
    void SetCanvasVisible(bool active);
    void LockInput();
    void UnlockInput();
    void RefreshLockState();
    void SetupWindow();

    bool IsLocked() const { return mLockCount > 0; }
    int LockCount() const { return mLockCount; }
    bool IsCanvasActive() const;

    engine::CanvasGroup* WindowCanvasGroup() const { return mCanvasGroup.Get(); }
    engine::Canvas* WindowCanvas() const { return mCanvas.Get(); }

protected:
    engine::Routine CoOpenAnimation();
    void PlayOpenSound();
    void PlayCloseSound();

    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    engine::Ref<engine::GraphicRaycaster> mRaycaster;
    engine::Ref<engine::Canvas> mCanvas;
    int mLockCount = 0;

private:
    engine::Coroutine mOpenAnimation;
};
