// Shared set-up of the player-model tests: a headless engine, an empty event bus, the sample
// tables, a fresh player model and no screen services.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/EventManager.h"

inline std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(BRACKMOOR_SOURCE_DIR) / relative;
}

// The path is relative to the source folder. A file that cannot be opened is not reported here;
// the parser is simply given empty text.
inline engine::Json ReadJsonFile(const std::string& relative) {
    std::ifstream in(SourcePath(relative));
    std::stringstream text;
    text << in.rdbuf();
    return engine::Json::parse(text.str());
}

// A failed conversion marks the test as failed but still returns the data, so the test runs on
// with whatever was filled in.
inline CombinedPlayerData FreshAccount() {
    CombinedPlayerData data;
    EXPECT_TRUE(CombinedPlayerData::FromJson(ReadJsonFile("tests/backend/fixtures/fresh_account.json"), data));
    return data;
}

class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        engine::Log::SetEchoLevel(99);
        EventManager::ResetForNewProcess();
        PlayerModelServices::Reset();
        // The tables are loaded once per process and shared by the tests. The outcome is kept, so
        // a failed load fails each test that uses this fixture and not just the first.
        static bool loaded = [] {
            auto outcome = DataManager::StaticLoadProtoData(SourcePath("assets/bundles/GameDatas"));
            return outcome.ok;
        }();
        EXPECT_TRUE(loaded);
        object = engine::GameObject::Create("UserManager");
        model = object->AddComponent<UserManager>();
    }
    ~ModelTest() override {
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
        // The clock and offset overrides are static, so a test that set them would otherwise pass
        // its frozen time on to the next one.
        engine::DateTime::SetNowForTests(std::nullopt);
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }

    engine::Engine eng;
    engine::LogCapture log;
    engine::GameObjectPtr object;
    // Points at the component added to object, so it must not be used after that object is gone.
    UserManager* model = nullptr;
};
