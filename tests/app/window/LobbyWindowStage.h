// The lobby's window linker on an empty main canvas, for screenshot runs of the lobby's windows:
// a player past the tutorial to fill in first, then the stage registers the lobby's and the
// modes' templates, makes the linker and pictures the empty screen the window shots are compared
// with.
//
//   UserManager* model = LobbyWindowStage::Player(screen);
//   model->Level = 5;
//   LobbyWindowStage stage(screen);
//   if (!stage.error.empty()) return Fail(stage.error);
//   stage.registry->PopupDailyQuest()->OpenPopup();
//   if (!ShotShowsWindow(screen, "daily_quest.png", stage.empty, why)) return Fail(why);
#pragma once
#include <set>
#include <string>

#include "backend/UserManager.h"
#include "engine/GameObject.h"
#include "framework/TemplateKit.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/MainWindowLinker.h"
#include "modes/ModeStandIns.h"
#include "tests/app/window/ScreenHarness.h"
#include "tests/app/window/ScreenshotColours.h"

struct LobbyWindowStage {
    static UserManager* Player(ScreenHarness& screen) {
        auto* model = engine::GameObject::Create("UserManager", screen.managers.get())->AddComponent<UserManager>();
        model->TutorialStep = TutorialStep::OpenStageLevel;
        return model;
    }

    explicit LobbyWindowStage(ScreenHarness& screen) {
        RegisterLobbyTitleTemplates();
        RegisterModeTemplates();
        canvas = engine::GameObject::Create("MainCanvas");
        TemplateKit::ScreenRoot(*canvas, 0);
        auto registryObject = engine::GameObject::Create("MainWindowLinker", canvas.get());
        registryObject->AddComponent<engine::RectTransform>()->Stretch();
        registry = registryObject->AddComponent<MainWindowLinker>();
        screen.Steps(5);
        if (!screen.Shoot("empty.png")) {
            error = "no screenshot of the empty screen";
            return;
        }
        empty = ScreenshotColours(screen.folder / "empty.png");
    }

    engine::GameObjectPtr canvas;
    MainWindowLinker* registry = nullptr;
    std::set<ScreenshotPixel> empty;
    std::string error;
};
