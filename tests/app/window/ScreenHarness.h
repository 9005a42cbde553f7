// An offscreen window over the sample tables for the screen tests: SDL's offscreen video and dummy
// audio drivers, the assets and tables of ASSETS (its bundles cached, the shared art set), English texts, an engine on the fixed clock that
// draws into the window, and a managers object with the window manager, the event bus and the
// resource manager. Pictures go into FOLDER.
//
//   ScreenHarness screen(argv[1], argv[2], "store");
//   if (!screen.error.empty()) return Fail(screen.error);
//   ... open a window; screen.Steps(70) ...
//   if (!screen.Shoot("popup.png")) return Fail("no screenshot");
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/AssetBundles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlPresenter.h"
#include "framework/EventManager.h"
#include "framework/LocalizationBase.h"
#include "framework/ResourceManager.h"
#include "framework/SharedArt.h"
#include "framework/WindowManager.h"

struct ScreenHarness {
    ScreenHarness(const std::filesystem::path& assets, std::filesystem::path pictures, const char* title)
        : folder(std::move(pictures)) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(folder);
        engine::Log::SetEchoLevel(2);
        engine::Resources::SetAssetsFolder(assets.string());
        // The shipped bundles, cached as a first launch caches them, so windows show their pictures.
        engine::AssetBundles::SetCacheFolder((folder / "bundles").string());
        if (auto bundles = engine::AssetBundles::ReadManifest())
            for (const auto& bundle : *bundles) engine::AssetBundles::Download(bundle);
        if (!DataManager::StaticLoadProtoData(assets / "bundles/GameDatas").ok) {
            error = "the tables do not load";
            return;
        }
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
        auto presenter = engine::SdlPresenter::Open(title);
        if (!presenter) {
            error = "no offscreen window";
            return;
        }
        window = presenter.get();
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(), std::move(presenter));
        managers = engine::GameObject::Create("Managers");
        managers->AddComponent<WindowManager>();
        managers->AddComponent<EventManager>();
        art = managers->AddComponent<ResourceManager>();
        SetSharedArt(*art);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) eng->Step();
    }
    // One more frame drawn, then the window's picture written as FOLDER/name.
    bool Shoot(const std::string& name) {
        eng->Step();
        return window->SaveScreenshot((folder / name).string());
    }

    std::filesystem::path folder;
    std::string error;   // why the window could not be set up; empty when it was
    engine::SdlPresenter* window = nullptr;
    std::unique_ptr<engine::Engine> eng;
    engine::GameObjectPtr managers;
    ResourceManager* art = nullptr;
};
