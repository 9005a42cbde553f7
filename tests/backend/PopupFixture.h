// The window stack, the English string tables, the framework's windows (global popup and toast
// spawned), a live game save record and the popups' templates, for tests that drive a popup
// through its template as a player would: taps on named controls and the back key.
#pragma once
#include <string>

#include "backend/LiveSaveRecords.h"
#include "backend/TitlePopupTemplates.h"
#include "engine/Application.h"
#include "engine/Text.h"
#include "engine/UiInput.h"
#include "framework/GameSaveData.h"
#include "framework/GlobalPopupManager.h"
#include "framework/ToastManager.h"
#include "tests/framework/GlobalMessageFixture.h"
#include "tests/support/ScreenTap.h"

class PopupTest : public GlobalMessageTest {
protected:
    PopupTest() {
        RegisterTitlePopupTemplates();
        engine::UiInput::Install();  // touches posted for a frame (a wheel, a drag) are routed as the game's
        LiveSaveRecords::GameSave = [this] { return &save; };
        globalPopup = Spawn<GlobalPopupManager>(WindowTemplates::GLOBAL_POPUP);
        toast = Spawn<ToastManager>(WindowTemplates::TOAST);
    }
    ~PopupTest() override {
        LiveSaveRecords::GameSave = nullptr;
        engine::Application::systemLanguage = "English";
    }

    // The text of a label under the window's root.
    std::string TextOf(engine::Component* owner, const char* name) {
        auto* text = Control<engine::Text>(owner, name);
        return text ? text->text : "<no " + std::string(name) + ">";
    }
    // A player's tap on the named control, at its drawn centre through the hit test, once it is
    // shown (a window opened this frame fades in from the next); fails, saying what took the
    // touch, when the control is not shown or lies under something else.
    testing::AssertionResult Tap(const char* name) {
        return TapWhenShown(name, [this] { Frames(1); });
    }
    // A player's tap beside a window on its dim (or on whatever part of the control shows).
    testing::AssertionResult TapWhereSeen(const char* name) {
        for (int i = 0; i < 60 && !engine::FindShown(name); ++i) Frames(1);
        return ::TapWhereSeen(name);
    }
    // A player's wheel over the list holding the named row until the row shows.
    testing::AssertionResult ScrollTo(const char* name) {
        return ScrollIntoView(name, [this] { Frames(1); });
    }
    // The global popup's text while it is showing, else empty.
    std::string GlobalPopupText() {
        if (!globalPopup->IsCanvasActive()) return {};
        return TextOf(globalPopup, "ContentsText");
    }
    std::string ToastText() {
        return Shown(toast, "Window") ? TextOf(toast, "ToastText") : std::string();
    }

    GameSaveData save;
    GlobalPopupManager* globalPopup = nullptr;
    ToastManager* toast = nullptr;
};
