// The lobby's entry, headless: wall time from building "MainScene" to the end of the main page's
// set-up (the moment the entry sequence may go on), frames stepped on the fixed clock without
// sleeping. Run by hand from the source folder (or with BRACKMOOR_SOURCE_DIR set): build/bench/lobby_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/LiveSaveRecords.h"
#include "backend/TitlePopupTemplates.h"
#include "backend/UserManager.h"
#include "battle_screens/PopupLevelUp.h"
#include "cards/CardWindows.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/EventManager.h"
#include "framework/GameSaveData.h"
#include "framework/WindowManager.h"
#include "framework/WindowTemplates.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/MainLobbyDialog.h"
#include "lobby/MainRootPanel.h"
#include "lobby/MainScene.h"
#include "modes/ModeStandIns.h"
#include "modes/ModesTitleTemplates.h"
#include "store/StoreStandIns.h"
#include "units/UnitWiring.h"

namespace {

// The environment variable wins. Otherwise the folder is found from this source's own path by
// going up twice: /src/bench/lobby_bench.cpp gives /src.
std::string SourceDir() {
    if (const char* dir = std::getenv("BRACKMOOR_SOURCE_DIR")) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().string();
}

void BM_EnterLobbyToMainPageSetUp(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    engine::Resources::SetAssetsFolder(SourceDir() + "/assets");
    // Static because the library may call this function several times while it settles on an
    // iteration count; the tables are read once per process, and a failed load is remembered too.
    static bool loaded =
        DataManager::StaticLoadProtoData(SourceDir() + "/assets/bundles/GameDatas").ok;
    if (!loaded) {
        state.SkipWithError("the sample tables did not load");
        return;
    }
    WindowTemplates::Register();
    RegisterTitlePopupTemplates();
    RegisterModesTitleTemplates();
    RegisterLobbyTitleTemplates();
    RegisterLevelUpTemplate();
    RegisterCardTemplates();
    RegisterStoreTemplates();
    RegisterModeTemplates();
    RegisterMainSceneTemplates();
    WireUnits();
    GameSaveData save;
    // The lambda holds a reference to the local save, so the hook must be cleared before this
    // function returns.
    LiveSaveRecords::GameSave = [&save] { return &save; };
    int frames = 0;
    for (auto _ : state) {
        // Each iteration gets a fresh engine, event state and managers, made with the clock
        // stopped.
        state.PauseTiming();
        engine::Engine eng;
        EventManager::ResetForNewProcess();
        auto managers = engine::GameObject::Create("Managers");
        engine::DontDestroyOnLoad(managers.get());
        auto* windows = managers->AddComponent<WindowManager>();
        engine::GameObject::Create("UserManager", managers.get())->AddComponent<UserManager>()->TutorialStep =
            TutorialStep::OpenStageLevel;
        state.ResumeTiming();

        BuildMainScene();
        // Looked up by name with no frame stepped in between, so BuildMainScene must have created
        // the panel by the time it returns.
        auto* panel = engine::GameObject::Find("MainRootPanel")->GetComponent<MainRootPanel>();
        windows->TrackWindow(panel);
        frames = 0;
        // The limit of 600 frames keeps a page that never finishes its set-up from hanging the
        // run. Reaching it raises no error, so check the frames counter: 600 means the limit was
        // hit.
        while (!panel->LobbyPage()->IsSetup() && frames < 600) {
            eng.Step();
            ++frames;
        }
    }
    // Frames is reset in each iteration, so this reports the last entry alone, not a sum or an
    // average.
    state.counters["frames"] = frames;
    LiveSaveRecords::GameSave = nullptr;
}
BENCHMARK(BM_EnterLobbyToMainPageSetUp)->Unit(benchmark::kMillisecond);

}  // namespace
