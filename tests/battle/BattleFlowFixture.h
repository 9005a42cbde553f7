// A whole battle scene as "BattleScene" builds it, on the sample maps and tables, with the units,
// screens and backend of FlowFakes.h: set the next battle, Start it with a seed, run frames. The
// log collects the fakes' lines and the battle's own trace lines, in order. A harness owns its
// engine, so a test can run one battle after another (the determinism checks).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FlowFakes.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/AssetBundles.h"
#include "engine/BundleTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Trace.h"
#include "framework/BundleNames.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"

// The constructor installs the fakes, hooks and backend but builds no scene. Tests adjust the
// model, tables and lifetimeFrames first and then call Start, which builds the scene and fills in
// manager. The hooks, screens and rosters are process-wide, so two harnesses must not be alive at
// once: the second would take over the first one's hooks, and the destructor of either would clear
// them for both.
class FlowHarness {
public:
    FlowHarness() {
        // Setting the FLOW_LOG environment variable to whatever value, even an empty one, lowers
        // the echo level from 99 to 0 to show the log while a test runs.
        engine::Log::SetEchoLevel(getenv("FLOW_LOG") ? 0 : 99);
        EventManager::ResetForNewProcess();
        PlayerModelServices::Reset();
        // Loaded once per process and shared by later harnesses, which is why a harness that
        // changes the tables has to restore them. A failed load is remembered too and reported
        // again by each harness.
        static bool loaded = [] { return DataManager::StaticLoadProtoData(SampleTables()).ok; }();
        EXPECT_TRUE(loaded);
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        engine::AssetBundles::SetCacheFolder((std::filesystem::temp_directory_path() / "brackmoor-flow-no-cache").string());
        engine::Trace::Clear();

        auto managers = engine::GameObject::Create("Managers");
        model = managers->AddComponent<UserManager>();
        model->Level = 1;
        model->TutorialStep = static_cast<TutorialStep>(10);  // past the tutorial battles
        auto gameObject = engine::GameObject::Create("GameInstanceManager");
        game = gameObject->AddComponent<GameInstanceManager>();
        // An inactive object does not run its start-up sequence; the component is needed here just
        // to hold the next battle's record and the save data.
        gameObject->SetActive(false);
        game->GameSave.IsOpenBattleUpgradePopup = true;
        mKeep = {managers, gameObject};

        // Any figure name gives a bare figure; the shamans are the fakes.
        engine::BundleTemplates::RegisterSource(BundleNames::Battle_Prefab, [](const std::string& name) {
            return std::make_shared<const engine::Template>(name, [](engine::GameObject&) {});
        });
        UnitControls::AddShaman = [](engine::GameObject& figure) -> ShamanControl* { return figure.AddComponent<FlowShaman>(); };
        UnitControls::AddEnemyShaman = [](engine::GameObject& figure) -> EnemyShamanControl* {
            return figure.AddComponent<FlowEnemyShaman>();
        };
        // Runs later than the constructor, when the scene adds its unit managers, and reads
        // lifetimeFrames at that moment. Until then monsters, enemyMonsters and animals are null.
        // It captures this, so it must not outlive the harness.
        UnitControls::AddManagers = [this] {
            auto holder = engine::GameObject::Create("UnitManagers");
            monsters = holder->AddComponent<FakeSpawner>();
            monsters->log = log;
            monsters->lifetimeFrames = lifetimeFrames;
            enemyMonsters = holder->AddComponent<FakeSpawner>();
            enemyMonsters->log = log;
            enemyMonsters->side = "opponent";
            enemyMonsters->lifetimeFrames = lifetimeFrames;
            animals = holder->AddComponent<FakeAnimals>();
            BattleRosters::SetMonsters(monsters, monsters);
            BattleRosters::SetEnemyMonsters(enemyMonsters, enemyMonsters);
            BattleRosters::SetAnimals(animals, animals);
        };

        auto ui = engine::GameObject::Create("Screens");
        screen = ui->AddComponent<FakeScreen>();
        screen->log = log;
        popups = ui->AddComponent<FakePopups>();
        popups->log = log;
        BattleScreens::Screen.Set(screen, screen);
        BattleScreens::Popups.Set(popups, popups);

        backend = std::make_shared<ScriptedBackend>();
        // Spawners, screen, popups and backend write to the same log object, which gives a test
        // one sequence of lines across all of them.
        backend->log = log;
        auto net = engine::GameObject::Create("NetworkManager");
        network = net->AddComponent<NetworkManager>();
        network->SetTransport(backend);
        networkUi = std::make_shared<ClosingUi>();
        network->SetUi(networkUi);
        mKeep.push_back(ui);
        mKeep.push_back(net);
    }
    ~FlowHarness() {
        // The hooks go first, since AddManagers refers to this harness. The destructor body runs
        // before the members are destroyed, so the engine still exists during the whole clean-up.
        UnitControls::Reset();
        BattleScreens::Reset();
        BattleRosters::Reset();
        // Without this a later battle in the same process would inherit the seed.
        BattleManager::FixedSeed.reset();
        engine::Trace::Clear();
        if (mTablesChanged) DataManager::StaticLoadProtoData(SampleTables());
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
        engine::Time::SetTimeScale(1);
    }

    static std::filesystem::path SampleTables() {
        return std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas";
    }
    // The sample tables with lines added to some (asset name -> CSV lines) and some replaced whole;
    // the sample comes back with the harness.
    void LoadTablesWith(const std::map<std::string, std::string>& extraLines,
                        const std::map<std::string, std::string>& replaced = {}) {
        DataAssets assets;
        // A failing ASSERT leaves this function but not the test that called it, which goes on
        // with whatever tables are loaded.
        ASSERT_TRUE(DataManager::LoadDataAssets(SampleTables(), assets).ok);
        for (const auto& [asset, lines] : extraLines) {
            std::string& text = assets[asset];
            // Ends the last sample row before adding more. Without the line break a row ending in
            // 11 and a new one starting with 9001 would merge into a single field, 119001.
            if (!text.empty() && text.back() != '\n') text += '\n';
            text += lines;
        }
        // Applied after the added lines, so an asset named in both maps ends up with the
        // replacement alone.
        for (const auto& [asset, text] : replaced) assets[asset] = text;
        // Set before the load, so that the sample tables come back even if this load fails.
        mTablesChanged = true;
        auto outcome = DataManager::LoadProtoData(assets);
        ASSERT_TRUE(outcome.ok) << outcome.asset << ":" << outcome.line << " " << outcome.error;
    }
    void Hold(int id, int level) {
        CardData card;
        card.ID = id;
        card.Level = level;
        model->HasCard[id] = card;
    }

    void Start(std::shared_ptr<BattleInfoBase> info, uint64_t seed = 7) {
        // The battle record and the seed must both be in place before Build, which creates the
        // manager that uses them.
        game->SetBattleInfo(std::move(info));
        BattleManager::FixedSeed = seed;
        BattleScene::Build();
        manager = BattleManager::Instance.Get();
    }
    // Frames until `done` holds (true) or `limit` frames have run (false).
    bool RunUntil(const std::function<bool()>& done, int limit) {
        // The condition is checked before each frame, so one that already holds costs no frame,
        // and once more after the last frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng.Step();
            // The fakes write to the log during the step and the trace lines are added after it,
            // so within one frame the battle's lines come last. Clearing the trace afterwards
            // keeps a line from being copied twice.
            for (const auto& line : engine::Trace::Recent())
                if (line.find("] battle ") != std::string::npos) log->lines.push_back(line);
            engine::Trace::Clear();
        }
        return done();
    }
    void RunFrames(int n) {
        // A condition that never holds makes this run exactly n frames. Stepping the engine
        // directly would not collect the trace lines.
        RunUntil([] { return false; }, n);
    }
    FlowShaman* Shaman() const { return manager ? dynamic_cast<FlowShaman*>(manager->Shaman()) : nullptr; }
    // Relies on a trace line that RunUntil copies, so the end is not seen for frames stepped in
    // another way.
    bool Ended() const { return log->Count("battle end") > 0; }
    bool Popup(const std::string& what) const { return log->Count("popup " + what) > 0; }
    bool Playing() const { return manager && manager->IsPlayBattle(); }
    // The body of the n-th call to `name` (sessionTicket left out).
    engine::Json Body(const std::string& name, int n = 0) const {
        // The counter goes down only on a matching name. With n = 1 the first match lowers it to 0
        // and the second match is returned. Too few calls give a null value.
        for (const auto& call : backend->calls)
            if (call.Name == name && n-- == 0) {
                // Works on a copy, so the recorded call keeps its ticket.
                engine::Json body = call.Body;
                body.erase("sessionTicket");
                return body;
            }
        return nullptr;
    }
    // An end call's body without the battle's input log, which it must carry: one whose scene ran.
    engine::Json EndBody(const std::string& name) const {
        engine::Json body = Body(name);
        const bool logged = body.is_object() && body.contains("battleLog");
        EXPECT_TRUE(logged) << name << " carries no battle log";
        // The missing log has been reported by now; the body is still returned so that the
        // caller's own comparison can run.
        if (!logged) return body;
        EXPECT_GT(body["battleLog"]["scenes"].back()["steps"].get<int>(), 0);
        body.erase("battleLog");
        return body;
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the pointers declared below it.
    engine::Engine eng;
    std::shared_ptr<FlowLog> log = std::make_shared<FlowLog>();
    int lifetimeFrames = 30;
    UserManager* model = nullptr;
    GameInstanceManager* game = nullptr;
    std::shared_ptr<ScriptedBackend> backend;
    std::shared_ptr<ClosingUi> networkUi;
    NetworkManager* network = nullptr;
    FakeSpawner* monsters = nullptr;
    FakeSpawner* enemyMonsters = nullptr;
    FakeAnimals* animals = nullptr;
    FakeScreen* screen = nullptr;
    FakePopups* popups = nullptr;
    BattleManager* manager = nullptr;

private:
    std::vector<engine::GameObjectPtr> mKeep;
    bool mTablesChanged = false;
};

class BattleFlowTest : public ::testing::Test {
protected:
    std::unique_ptr<FlowHarness> h = std::make_unique<FlowHarness>();
};
