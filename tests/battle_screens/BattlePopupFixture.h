// The battle's popups over the sample tables: the window stack, the global popup and toasts, a
// player model, the game instance manager holding the next battle's record (its start-up never
// runs), the battle registry with the popup templates, and a scripted backend. Scene changes are
// recorded, not made.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/LiveSaveRecords.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleWindowLinker.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "tests/backend/PopupFixture.h"
#include "tests/battle/FlowFakes.h"

class BattlePopupTest : public PopupTest {
protected:
    BattlePopupTest() : mFormerDataPath(engine::Application::persistentDataPath) {
        // The analytics of a retry's start go to the data folder, not the working directory.
        engine::Application::persistentDataPath =
            (std::filesystem::temp_directory_path() / "brackmoor-battle-popups").string();
        std::filesystem::create_directories(engine::Application::persistentDataPath);
        EventManager::ResetForNewProcess();
        PlayerModelServices::Reset();
        static bool loaded = [] {
            return DataManager::StaticLoadProtoData(std::filesystem::path(BRACKMOOR_SOURCE_DIR) /
                                                    "assets/bundles/GameDatas")
                .ok;
        }();
        EXPECT_TRUE(loaded);
        engine::GameObject& managers = manager->gameObject();
        model = engine::GameObject::Create("UserManager", &managers)->AddComponent<UserManager>();
        model->TutorialStep = TutorialStep::ClickLobby;
        auto gameObject = engine::GameObject::Create("GameInstanceManager", &managers);
        game = gameObject->AddComponent<GameInstanceManager>();
        game->SetEnabled(false);  // its start-up would change to the title
        LiveSaveRecords::GameSave = [this] { return &game->GameSave; };

        for (const char* scene : {GameInstanceManager::MAIN_SCENE, GameInstanceManager::BATTLE_SCENE})
            engine::SceneManager::Current().Register(scene, [this, scene] { loadedScenes.push_back(scene); });

        backend = std::make_shared<ScriptedBackend>();
        backend->log = flowLog;
        auto net = engine::GameObject::Create("NetworkManager", &managers);
        network = net->AddComponent<NetworkManager>();
        network->SetTransport(backend);
        networkUi = std::make_shared<ClosingUi>();
        network->SetUi(networkUi);

        RegisterBattlePopupTemplates();
        registry = engine::GameObject::Create("BattlePopupCanvas", &managers)->AddComponent<BattleWindowLinker>();
    }
    ~BattlePopupTest() override {
        engine::Application::persistentDataPath = mFormerDataPath;
        BattleScreens::Reset();
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
        engine::Time::SetTimeScale(1);
    }

    // Frames until `done` holds or `limit` frames ran.
    template <typename F>
    bool RunUntil(F done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) eng.Step();
        return done();
    }

    UserManager* model = nullptr;
    GameInstanceManager* game = nullptr;
    NetworkManager* network = nullptr;
    BattleWindowLinker* registry = nullptr;
    std::shared_ptr<FlowLog> flowLog = std::make_shared<FlowLog>();
    std::shared_ptr<ScriptedBackend> backend;
    std::shared_ptr<ClosingUi> networkUi;
    std::vector<std::string> loadedScenes;

private:
    std::string mFormerDataPath;
};
