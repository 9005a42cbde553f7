// The lobby scene entered and its entry sequence over, for the stage selection: the player's stage
// and reverse records set by tests, toasts and the heart-recharge popup recorded, and a game
// instance manager (kept from starting up) that holds the next battle's record.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "LobbySceneFixture.h"
#include "backend/ExtensionComponents.h"
#include "framework/GameInstanceManager.h"
#include "framework/ResourceManager.h"
#include "framework/StringConstants.h"

class StageSelectTest : public LobbySceneTest {
protected:
    StageSelectTest() {
        for (HelpType type : {HelpType::Lobby, HelpType::Stage, HelpType::Reverse, HelpType::StageStart, HelpType::AutoClear})
            save.HelpDatas[type] = true;
        closeAtOnce = true;
        EnterLobby();
        RunEntry();
        closeAtOnce = false;
        opened.clear();
        backend->calls.clear();
        backend->bodies.clear();
        PlayerModelServices::ShowToast = [this](const std::string& text) { toast->Show(text); };
        PlayerModelServices::OpenHeartRechargePopup = [this](bool) { ++heartRecharges; };
        PlayerModelServices::GetText = [](int id) { return StringTable::GetString(id); };
        instanceObject = engine::GameObject::Create("GameInstanceManager");
        game = instanceObject->AddComponent<GameInstanceManager>();
        instanceObject->SetActive(false);
        registry = MainWindowLinker::Instance.Get();
        model->Currency.Heart = 30;
        auto* art = engine::GameObject::Create("Art", &manager->gameObject())->AddComponent<ResourceManager>();
        for (StageIconType t : engine::EnumInfo<StageIconType>::values) {
            art->StageIcons[t] = "Stage" + std::string(engine::EnumName(t));
            art->TailsmanIcons[t] = "Talisman" + std::string(engine::EnumName(t));
        }
        art->CurrencyGem = "CurrencyGem";
        art->CurrencyGold = "CurrencyGold";
        art->CurrencyHeart = "CurrencyHeart";
        art->Exp = "Exp";
        art->NormalBG = "NormalBG";
        art->PotBG = "PotBG";
    }

    // Easy (or another difficulty's) records of stages 1..upTo at `stars`, replacing the records.
    static std::map<int, StageData> Records(int upTo, StageLevel level = StageLevel::Easy, int stars = 3,
                                            std::map<int, StageData> records = {}) {
        for (int n = 1; n <= upTo; ++n)
            records[ExtensionComponents::GetStage(n, level)->ID] = StageData(n, level, stars);
        return records;
    }
    static std::map<int, StageData> ReverseRecords(int upTo, StageLevel level = StageLevel::Easy, int stars = 3) {
        std::map<int, StageData> records;
        for (int n = 1; n <= upTo; ++n) records[ExtensionComponents::GetReverse(n, level)->ID] = StageData(n, level, stars);
        return records;
    }
    std::string Toast() { return ToastText(); }
    static std::string Text(int id) { return StringTable::GetString(id); }

    engine::GameObjectPtr instanceObject;
    GameInstanceManager* game = nullptr;
    MainWindowLinker* registry = nullptr;
    int heartRecharges = 0;
};
