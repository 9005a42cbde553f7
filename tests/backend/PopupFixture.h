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

class PopupTest : public GlobalMessageTest {
protected:
    PopupTest() {
        RegisterTitlePopupTemplates();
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
    // A tap on the named control; false when nothing took it.
    bool Tap(const char* name) { return engine::UiInput::TapTarget(name) != nullptr; }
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
