/*
 * Lets a test create windows by name, open and close them, and step the engine so that keys, fades
 * and coroutines take effect. The window types differ in what they report to the manager, which
 * decides how it treats the windows beneath them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "framework/RootPanelBase.h"
#include "framework/WindowBase.h"
#include "framework/WindowManager.h"

// A popup that records its back keys and, when told, closes itself on one.
class TestPopup : public WindowBase {
public:
    Type WindowType() const override { return Type::Popup; }
    void OnBackButton() override {
        ++backs;
        if (closeOnBack) Close();
    }
    int backs = 0;
    bool closeOnBack = true;
};

// Handles the back key like the popup, but its type makes the manager hide the windows beneath it.
class TestPanel : public TestPopup {
public:
    Type WindowType() const override { return Type::Panel; }
};

class TestRootPanel : public RootPanelBase {
public:
    bool IsReady() const override { return ready; }
    // Set to false, it makes a scene change wait before the panel is pushed.
    bool ready = true;
};

// A fresh engine with a window manager on a persistent object, and a log capture.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        engine::Log::SetEchoLevel(99);
        auto managers = engine::GameObject::Create("Managers");
        engine::DontDestroyOnLoad(managers.get());
        manager = managers->AddComponent<WindowManager>();
    }

    template <typename T>
    T* MakeWindow(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent)->template AddComponent<T>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // A posted key is handled by the next step, so each call also advances one frame.
    void Back() {
        engine::Input::PostBack();
        eng.Step();
    }
    // Both flags have to be on; a window that is locked or blocked fails this check.
    static bool TakesInput(WindowBase* w) {
        return w->WindowCanvasGroup()->interactable && w->WindowCanvasGroup()->blocksRaycasts;
    }

    // Declared first, so it exists before the log capture and before the constructor body creates
    // objects, and it is destroyed after the capture.
    engine::Engine eng;
    engine::LogCapture log;
    WindowManager* manager = nullptr;
};
