// Shared set-up of the battle tests: a headless engine on the fixed clock, the sample tables, a
// player model holding a few cards and decks, and a game instance manager that keeps the next
// battle's record (its start-up sequence never runs: its object stays inactive).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"

class BattleTest : public ::testing::Test {
protected:
    BattleTest() {
        engine::Log::SetEchoLevel(99);
        EventManager::ResetForNewProcess();
        PlayerModelServices::Reset();
        static bool loaded = [] {
            auto folder = std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas";
            return DataManager::StaticLoadProtoData(folder).ok;
        }();
        EXPECT_TRUE(loaded);
        managers = engine::GameObject::Create("Managers");
        model = managers->AddComponent<UserManager>();
        gameObject = engine::GameObject::Create("GameInstanceManager");
        game = gameObject->AddComponent<GameInstanceManager>();
        gameObject->SetActive(false);
    }
    ~BattleTest() override {
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
        engine::Time::SetTimeScale(1);
    }

    // Gives the player a card of that id and level.
    void Hold(int id, int level) {
        CardData card;
        card.ID = id;
        card.Level = level;
        model->HasCard[id] = card;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }

    engine::Engine eng;
    engine::GameObjectPtr managers;
    engine::GameObjectPtr gameObject;
    UserManager* model = nullptr;
    GameInstanceManager* game = nullptr;
};
