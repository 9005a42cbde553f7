// The lobby popups over the sample tables with a small help table (the lobby's, the deck's, the
// merge's and the stages' topics) and notice table of their own and the texts of tests/lobby/fixtures,
// a player model at a given tutorial step and the lobby's popup templates.
#pragma once
#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "lobby/LobbyTitleTemplates.h"
#include "tests/backend/PopupFixture.h"

class LobbyPopupTest : public PopupTest {
protected:
    LobbyPopupTest() {
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/tests/lobby/fixtures");
        StringTable::ResetForNewProcess();
        static bool loaded = [] {
            DataAssets assets;
            if (!DataManager::LoadDataAssets(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas", assets).ok)
                return false;
            assets["help"] =
                "ID,name,desc,type\n"
                "1,900001,900101,0\n"
                "2,900002,900102,0\n"
                "3,900003,900103,3\n"
                "4,900004,900104,4\n"
                "5,900005,900105,10\n";
            assets["notice"] =
                "ID,aos_version,ios_version,aos_desc,ios_desc\n"
                "1,1.0.0,1.0.0,900201,0\n"
                "2,1.0.1,1.0.1,900202,0\n"
                "3,x,x,900203,0\n"
                "4,1.0.2,1.0.2,900204,0\n";
            return DataManager::LoadProtoData(assets).ok;
        }();
        EXPECT_TRUE(loaded);
        RegisterLobbyTitleTemplates();
        model = engine::GameObject::Create("UserManager", &manager->gameObject())->AddComponent<UserManager>();
        SetTutorialStep(6);
    }

    void SetTutorialStep(int step) { model->TutorialStep = static_cast<TutorialStep>(step); }

    UserManager* model = nullptr;
};
