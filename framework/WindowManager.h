// The one stack of windows: the last is the top window, the only one that takes input and the
// back key. A panel hides every window beneath it. During a scene change the stack is emptied
// and input is blocked; afterwards the new scene's root panel is pushed once it is ready.
#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class WindowBase;

class WindowManager : public engine::Component {
public:
    static inline engine::Ref<WindowManager> Instance;

    void Awake() override;
    void Update() override;

    // Push: the old top loses focus, the window gains it and is drawn above its siblings.
    // A window already on the stack is refused with a warning.
    void TrackWindow(WindowBase* window);
    // Pop. A window beneath the top is taken out of the stack where it stands; one that is not
    // on the stack is refused with a warning.
    void UntrackWindow(WindowBase* window);
    // Shows every window down to and including the topmost panel and hides those beneath it.
    void RefreshVisiblity();
    // The back key for the top window, when it holds no lock.
    void RemoveUpmost();
    // Closes windows from the top down, stopping at a root panel; the bottom one always stays.
    void AllClosePopups();

    void StartSceneChange();
    engine::Coroutine EndSceneChange();
    // Any owner (a manager, a tutorial) may block all input; each is counted once.
    void RegisterBlockControl(const void* owner);
    void ReleaseBlockControl(const void* owner);

    bool IsBlocked() const { return !mBlockRequestedObjects.empty(); }
    int WindowCount() const;
    bool IsTracked(const WindowBase* window) const;
    WindowBase* TopWindow() const;
    // Live windows, bottom first.
    std::vector<WindowBase*> Windows() const;

private:
    engine::Routine CoEndChagneScene();
    void Prune();
    void RefreshAllLockStates();

    std::vector<engine::Ref<WindowBase>> mWindows;
    std::vector<const void*> mBlockRequestedObjects;
};
