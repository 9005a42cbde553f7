// A sub-panel inside a window (a lobby page, a tab, a bottom bar): shown and hidden directly,
// never on the window stack. It starts hidden and unlocked, and takes input while it holds no
// lock and the window manager is not blocked.
#pragma once
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Ref.h"
#include "framework/CanvasBehaviour.h"

class DialogBase : public CanvasBehaviour {
public:
    void Awake() override;

    virtual void Open();
    virtual void Close();

    // Plays the open or close sound on every call once set up, whether or not visibility changes.
    void SetCanvasVisible(bool active);
    void LockInput();
    void UnlockInput();
    void RefreshLockState();
    void SetupDialog();

    bool IsLocked() const { return mLockCount > 0; }
    bool IsCanvasActive() const;
    bool IsSetup() const { return mSetup; }

protected:
    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::GraphicRaycaster> mRaycaster;
    int mLockCount = 0;
    bool mSetup = false;
};
