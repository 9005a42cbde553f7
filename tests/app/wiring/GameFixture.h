// The game as main() builds it: headless, the scenes registered and the hooks wired, the
// start-up run from the manager scene into the title, on a fresh data folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/TempFolder.h"
#include "GameWiring.h"
#include "ManagerScene.h"
#include "backend/Transport.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UiInput.h"
#include "framework/GameInstanceManager.h"
#include "widgets/WidgetHooks.h"

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::Log::SetEchoLevel(99);
        engine::Application::persistentDataPath = mData.Path().string();
        engine::KeyValueStore::Main().Open(mData.Path() / "prefs.db");
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
    }
    ~GameFixture() override { engine::KeyValueStore::Main().Close(); }

    // `transport`: null for the in-process backend. Runs `frames` frames of the start-up.
    void Build(std::shared_ptr<Transport> transport = nullptr, int frames = 5) {
        engine::UiInput::Install();
        InstallWidgetHooks();
        RegisterGameScenes(mEngine.scenes(), std::move(transport));
        WireGame(mData.Path().string());
        GameInstanceManager::InitializeGame();
        Frames(frames);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mEngine.Step();
    }
    // The JSON lines of a file in the data folder.
    std::vector<engine::Json> Lines(const char* file) const {
        std::vector<engine::Json> lines;
        auto text = engine::ReadFile(mData.Path() / file);
        if (!text) return lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(engine::Json::parse(text->substr(start, end - start)));
        return lines;
    }

    TempFolder mData;
    engine::Engine mEngine;
};
