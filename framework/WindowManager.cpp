/*
 * Keeps the stack of open windows and decides which one has focus, which are visible and where the
 * back key goes. Pushing and popping call the windows' hooks in a fixed order, then recompute
 * visibility from the top down. Entries are weak references, so a window destroyed without closing
 * leaves an empty entry that queries skip and Prune removes. Blocking is kept apart from the stack
 * as a list of owners, and a scene change uses it with the manager itself as owner.
 */
#include "framework/WindowManager.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/RootPanelBase.h"
#include "framework/WindowBase.h"

void WindowManager::Awake() { Instance = engine::Ref<WindowManager>(this); }

void WindowManager::Update() {
    if (!IsBlocked() && engine::Input::BackPressed()) RemoveUpmost();
}

void WindowManager::Prune() {
    std::erase_if(mWindows, [](const engine::Ref<WindowBase>& w) { return !w; });
}

int WindowManager::WindowCount() const {
    return static_cast<int>(std::count_if(mWindows.begin(), mWindows.end(), [](auto& w) { return bool(w); }));
}

std::vector<WindowBase*> WindowManager::Windows() const {
    std::vector<WindowBase*> out;
    for (auto& w : mWindows)
        if (auto* window = w.Get()) out.push_back(window);
    return out;
}

bool WindowManager::IsTracked(const WindowBase* window) const {
    return window && std::any_of(mWindows.begin(), mWindows.end(), [window](auto& w) { return w.Get() == window; });
}

WindowBase* WindowManager::TopWindow() const {
    for (auto it = mWindows.rbegin(); it != mWindows.rend(); ++it)
        if (auto* window = it->Get()) return window;
    return nullptr;
}

void WindowManager::TrackWindow(WindowBase* window) {
    if (!window) return;
    Prune();
    if (IsTracked(window)) {
        engine::Log::Warning("window is already tracked by manager  : " + window->gameObject().Name());
        return;
    }
    // Done before the push, while TopWindow still finds the old top; the lock it takes here is
    // returned when it is uncovered.
    if (auto* top = TopWindow()) top->OnFocusOut(true);
    mWindows.push_back(engine::Ref<WindowBase>(window));
    window->OnAfterAdd();
    window->OnFocusIn(false);
    if (auto* top = TopWindow()) top->RefreshLockState();
    RefreshVisiblity();
}

void WindowManager::UntrackWindow(WindowBase* window) {
    if (!window) return;
    Prune();
    if (!IsTracked(window)) {
        engine::Log::Warning("Untracked window requested removal : " + window->gameObject().Name());
        return;
    }
    if (TopWindow() == window) {
        // Takes back the lock that focus had lifted, so the window leaves the stack holding one,
        // as it did after Awake.
        window->OnFocusOut(false);
        window->OnBeforeRemove();
        // Removed before the next focus call, so that TopWindow finds the window beneath.
        std::erase_if(mWindows, [window](auto& w) { return w.Get() == window; });
        if (auto* top = TopWindow()) top->OnFocusIn(true);
    } else {
        // Covered, it already holds the lock of a window out of focus; the top keeps its focus.
        window->OnBeforeRemove();
        std::erase_if(mWindows, [window](auto& w) { return w.Get() == window; });
        window->RefreshLockState();
    }
    if (auto* top = TopWindow()) top->RefreshLockState();
    RefreshVisiblity();
}

void WindowManager::RefreshVisiblity() {
    bool visible = true;
    auto windows = Windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        WindowBase* window = *it;
        // Only windows whose canvas state must change get the hook. With panel A, popup B, panel C
        // and popup D from the bottom up, D and C are shown, and B and A are hidden.
        if (visible != window->IsCanvasActive()) window->OnHiddenByPanel(!visible);
        visible = visible && window->WindowType() == WindowBase::Type::Popup;
    }
}

void WindowManager::RemoveUpmost() {
    auto* top = TopWindow();
    // A window that is still locked, for instance during a request, swallows the back key; it is
    // not passed to the window beneath.
    if (top && top->LockCount() <= 0) top->OnBackButton();
}

void WindowManager::AllClosePopups() {
    Prune();
    for (int i = static_cast<int>(mWindows.size()) - 1; i >= 1; --i) {
        // With four windows, if closing index 3 removes two, the size is 2: index 2 is skipped and
        // index 1 is handled next.
        if (i >= static_cast<int>(mWindows.size())) continue;  // a close took more than one
        auto* window = mWindows[static_cast<std::size_t>(i)].Get();
        if (!window) continue;
        if (dynamic_cast<RootPanelBase*>(window)) break;
        window->Close();
    }
}

void WindowManager::StartSceneChange() {
    // Registered while the windows are still listed, so that each refreshes its lock state.
    // Clearing then drops them without any focus or removal hook.
    RegisterBlockControl(this);
    mWindows.clear();
    // Also ends a wait for a root panel left from an earlier change, which could otherwise push
    // its panel later.
    StopAllCoroutines();
}

engine::Coroutine WindowManager::EndSceneChange() { return StartCoroutine(CoEndChagneScene()); }

namespace {
RootPanelBase* FindRootPanel() {
    auto& world = engine::World::Current();
    for (auto* roots : {&world.sceneRoots, &world.persistentRoots})
        for (auto& root : std::vector(*roots))
            if (!root->IsDestroyed())
                if (auto* panel = root->GetComponentInChildren<RootPanelBase>()) return panel;
    return nullptr;
}
}  // namespace

engine::Routine WindowManager::CoEndChagneScene() {
    // The block ends before the panel is looked for, so it is lifted even when the scene has no
    // root panel.
    ReleaseBlockControl(this);
    // Held by reference because the panel may be destroyed while its readiness is awaited; then
    // nothing is pushed.
    engine::Ref<RootPanelBase> panel(FindRootPanel());
    if (!panel) co_return;
    while (panel && !panel->IsReady()) co_await engine::NextFrame();
    if (panel) TrackWindow(panel.Get());
}

void WindowManager::RegisterBlockControl(const void* owner) {
    // An owner is listed once however often it registers, so a single release frees it.
    if (std::find(mBlockRequestedObjects.begin(), mBlockRequestedObjects.end(), owner) != mBlockRequestedObjects.end())
        return;
    mBlockRequestedObjects.push_back(owner);
    RefreshAllLockStates();
}

void WindowManager::ReleaseBlockControl(const void* owner) {
    auto it = std::find(mBlockRequestedObjects.begin(), mBlockRequestedObjects.end(), owner);
    if (it == mBlockRequestedObjects.end()) return;
    mBlockRequestedObjects.erase(it);
    RefreshAllLockStates();
}

void WindowManager::RefreshAllLockStates() {
    for (auto* window : Windows()) window->RefreshLockState();
}
