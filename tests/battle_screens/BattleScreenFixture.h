// A whole battle scene with the real screens and units: "BattleScene" as the game builds it (the
// battle core's part, then the screens'), on the sample maps, tables and figures, with the window
// stack, toasts and the global popup, and the scripted backend of the flow tests. Taps go through
// the interface (card slots, buttons by name) and the board's squares (a tap where the camera
// shows them), as a player's would.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "backend/LiveSaveRecords.h"
#include "battle/BattleHooks.h"
#include "framework/ControlLookup.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleScene.h"
#include "battle/TileMapManager.h"
#include "battle_screens/BattleHudCanvas.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleRootBottomController.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenHooks.h"
#include "battle_screens/BattleScreenScene.h"
#include "battle_screens/BattleScreenTemplates.h"
#include "battle_screens/BattleWindowLinker.h"
#include "cards/slot/CardSlotTemplate.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/Input.h"
#include "engine/UiInput.h"
#include "framework/GlobalPopupManager.h"
#include "framework/LocalizationBase.h"
#include "framework/ResourceManager.h"
#include "framework/StringTable.h"
#include "framework/ToastManager.h"
#include "framework/WindowManager.h"
#include "framework/WindowTemplates.h"
#include "tests/battle/BattleFlowFixture.h"
#include "tests/support/ScreenTap.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "units/UnitWiring.h"

class ScreenHarness {
public:
    ScreenHarness() {
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
        WindowTemplates::Register();
        auto managers = engine::GameObject::Create("ScreenManagers");
        engine::DontDestroyOnLoad(managers.get());
        windows = managers->AddComponent<WindowManager>();
        resources = managers->AddComponent<ResourceManager>();
        for (const char* path : {WindowTemplates::GLOBAL_POPUP, WindowTemplates::TOAST})
            engine::Instantiate(engine::Resources::Load(path), managers.get());
        mKeep.push_back(managers);

        WireBattleUnits();
        RegisterUnitTemplates();
        RegisterBattleFigures(Figures());
        CardSlotTemplate::Register();
        RegisterBattlePopupTemplates();
        BattleScreenTemplates::Register();
        engine::UiInput::Install();
        LiveSaveRecords::GameSave = [this] { return &flow->game->GameSave; };
        flow->game->GameSave.IsOpenBattleUpgradePopup = true;
        flow->backend->answers["EndBattle"] = engine::Json::object();
        flow->backend->answers["EndReverseBattle"] = engine::Json::object();
    }
    ~ScreenHarness() {
        LiveSaveRecords::GameSave = nullptr;
        BattleScreenHooks::Reset();
        UnitScreens::Reset();
        BattleHooks::Reset();
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::KR);
    }

    static std::shared_ptr<const FigureCatalogue> Figures() {
        static std::shared_ptr<const FigureCatalogue> figures = [] {
            std::ifstream in(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/BattlePrefab/Figures.json");
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            auto parsed = FigureCatalogue::Parse(text.str(), error);
            return parsed ? std::make_shared<const FigureCatalogue>(std::move(*parsed)) : nullptr;
        }();
        return figures;
    }

    // The next battle and its scene; the deck is the record's (cards held at level 1).
    void Start(std::shared_ptr<BattleInfoBase> info, uint64_t seed = 7) {
        for (int id : info->SettingTeam)
            if (id != 0 && !flow->model->HasCard.count(id)) flow->Hold(id, 1);
        flow->game->SetBattleInfo(std::move(info));
        BattleManager::FixedSeed = seed;
        windows->StartSceneChange();
        BattleScene::Build();
        BattleScreenScene::Build();
        windows->EndSceneChange();  // the root panel is taken in once ready, as after a scene change
        flow->manager = BattleManager::Instance.Get();
    }
    // Scene changes as the game makes them: "BattleScene" is built again (the battle core's part,
    // then the screens'), "MainScene" is recorded; the harness's own objects outlive them.
    void EnableSceneChanges() {
        for (const char* name : {"Managers", "Screens", "NetworkManager"})
            if (auto* object = engine::GameObject::Find(name)) engine::DontDestroyOnLoad(object);
        flow->game->SetEnabled(false);  // its start-up would change to the title
        flow->game->gameObject().SetActive(true);
        auto& scenes = engine::SceneManager::Current();
        scenes.Register(GameInstanceManager::BATTLE_SCENE, [this] {
            ++battleScenes;
            BattleScene::Build();
            BattleScreenScene::Build();
            flow->manager = BattleManager::Instance.Get();
        });
        scenes.Register(GameInstanceManager::MAIN_SCENE, [this] { ++lobbyScenes; });
    }
    int battleScenes = 0, lobbyScenes = 0;

    std::shared_ptr<StageBattleInfo> Stage(int id = 1001) {
        auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(id));
        info->SettingTeam = {1000001, 2000001, 3000001, 1001, 1002};
        return info;
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 60 * 60) { return flow->RunUntil(done, limit); }
    void Frames(int n) { flow->RunFrames(n); }
    bool Playing() const { return flow->Playing(); }
    // Frames until the battle plays.
    bool UntilPlaying() { return RunUntil([this] { return Playing(); }, 60 * 30); }

    BattleRootPanel* Panel() const { return BattleRootPanel::Instance.Get(); }
    BattleRootBottomController* Bottom() const { return Panel() ? Panel()->Bottom() : nullptr; }
    // A player's tap on a named control at its drawn centre once it is shown, delivered in the
    // next frame.
    void TapControl(const std::string& name) {
        EXPECT_TRUE(PostTapWhenShown(name, [this] { Frames(1); }));
        Frames(1);
    }
    void TapCard(int index) { TapControl("CardSlot_" + std::to_string(index)); }
    // A finger on the screen where the named object is drawn, whatever takes it there (a slot
    // before its card is dealt), delivered in the next frame.
    void TapWhereDrawn(const std::string& name) {
        engine::GameObject* object = engine::FindShown(name);
        auto centre = object ? engine::ShownCentre(*object) : std::nullopt;
        ASSERT_TRUE(centre) << name << " is not on the screen";
        engine::Input::Post({engine::InputKind::Tap, *centre, {}, 0, {}});
        Frames(1);
    }
    // A tap on the board where the main camera shows the cell.
    void TapCell(engine::Vector3Int cell) {
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_TRUE(camera);
        engine::Vector3 p = camera->WorldToScreenPoint({static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
        engine::Input::Post({engine::InputKind::Tap, {p.x, p.y}, {}, 0, {}});
        Frames(1);
    }
    // The selection square on a cell, or null.
    SelectTiles* TileAt(engine::Vector3Int cell) const {
        if (!Panel()) return nullptr;
        for (const auto& ref : Panel()->SelectTileList())
            if (auto* tile = ref.Get(); tile && ExtensionComponents::ChangeVector3Int(tile->transform().Position()) == cell)
                return tile;
        return nullptr;
    }
    int AnimalCount() const {
        auto* animals = AnimalManager::Instance.Get();
        return animals ? static_cast<int>(animals->AnimalCount()) : 0;
    }
    std::string ToastText() const {
        auto* toast = ToastManager::Instance.Get();
        if (!toast) return {};
        auto* object = FindControlObject(toast->gameObject(), "Window");
        if (!object || !object->ActiveInHierarchy()) return {};
        auto text = FindControl<engine::Text>(toast->gameObject(), "ToastText");
        return text ? text->text : std::string();
    }

    std::unique_ptr<FlowHarness> flow = std::make_unique<FlowHarness>();
    WindowManager* windows = nullptr;
    ResourceManager* resources = nullptr;

private:
    std::vector<engine::GameObjectPtr> mKeep;
};

class BattleScreenTest : public ::testing::Test {
protected:
    std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
};
