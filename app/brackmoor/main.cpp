// brackmoor: the game. In a window where there is a display, headless (tests, tools) otherwise.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "AssetCheck.h"
#include "GameWiring.h"
#include "ManagerScene.h"
#include "Options.h"
#include "RunControl.h"
#include "ScreenshotSeries.h"
#include "backend/HttpTransport.h"
#include "backend/InProcessTransport.h"
#include "backend/ScriptedBackendClock.h"
#include "battle/BattleManager.h"
#include "battle/DeveloperBattleStart.h"
#include "data/CheckData.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/UiInput.h"
#include "engine/sdl/SdlPresenter.h"
#include "framework/AESEncryption.h"
#include "framework/GameInstanceManager.h"
#include "widgets/WidgetHooks.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "brackmoor: %s\n%s", error.c_str(), UsageText());
        // Code 2 stands for a run refused over what it was given: bad options, input script,
        // screenshot folder or backend URL.
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    // Either check ends the process with its own result, before a data folder is made or a window
    // opened.
    if (!options->checkData.empty()) return RunCheckData(options->checkData, std::cout);
    if (!options->checkAssets.empty()) return RunCheckAssets(options->checkAssets, std::cout);

    std::string dataDir = ResolveDataDir(*options);
    std::error_code ec;
    // A folder that already exists is no error here; the preferences store opened below needs it
    // in place.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "brackmoor: cannot create data folder '%s': %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    engine::Application::persistentDataPath = dataDir;
    engine::KeyValueStore::Main().Open(std::filesystem::path(dataDir) / "prefs.db");
    // The test is for a seed being given, so a seed of 0 counts too. Without one the generator is
    // left as it is and battles get no fixed seed.
    if (options->seed) engine::Random::Seed(*options->seed);
    BattleManager::FixedSeed = options->seed;
    DeveloperBattleStart::Requested = options->startBattle;
    AESEncryption::ApplyKeyFromEnvironment();

    engine::Resources::SetAssetsFolder(options->assetsDir);

    std::unique_ptr<engine::SdlPresenter> window;
    if (WantsWindow(*options)) {
        window = engine::SdlPresenter::Open("brackmoor");
        if (window) {
            std::printf("brackmoor: window %dx%d\n", window->Width(), window->Height());
            window->SetDebugLabels(options->debugLabels);
        }
        else
            std::fprintf(stderr, "brackmoor: no window could be opened; running headless\n");
    }
    // Falling back to headless is fine for a plain run, but pictures need something to be drawn,
    // so this combination stops here. Past this point a screenshot option implies that `shown` is
    // not null.
    if ((!options->screenshot.empty() || !options->screenshots.empty()) && !window) {
        std::fprintf(stderr, "brackmoor: --screenshot and --screenshots need the window\n");
        return 1;
    }
    // Taken before the window moves into the engine, which leaves `window` empty. The engine owns
    // the presenter from then on, so this pointer is good only while `eng` lives.
    engine::SdlPresenter* shown = window.get();
    std::unique_ptr<engine::Engine> eng;
    // The fixed clock is chosen only together with a window; a headless run takes the engine's
    // default constructor whatever the option says.
    if (window && options->fixedStep)
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(), std::move(window));
    else if (window)
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::RealClock>(), std::move(window));
    else
        eng = std::make_unique<engine::Engine>();
    engine::UiInput::Install();
    InstallWidgetHooks();

    // Declared after the engine, so this and the screenshot series are destroyed before it. Both
    // add their hooks before the first frame runs.
    RunControl control;
    if (!control.Setup(*options, *eng, error)) {
        std::fprintf(stderr, "brackmoor: %s\n", error.c_str());
        return 2;
    }
    ScreenshotSeries series;
    if (!options->screenshots.empty() &&
        !series.Setup(options->screenshots, *eng, [shown](const std::string& file) { return shown->SaveScreenshot(file); }, error)) {
        std::fprintf(stderr, "brackmoor: %s\n", error.c_str());
        return 2;
    }

    // The in-process backend draws from the game's seed, and a scripted run's backend clock starts
    // at a fixed moment: two runs of one script get the same answers.
    auto scriptedClock = options->input.empty() ? nullptr : std::make_shared<ScriptedBackendClock>();
    // Without an input script the clock passed here is null. The transport is configured before
    // the game is initialised, so its first request already sees the seed and the clock.
    InProcessTransport::Configure({options->seed, scriptedClock});
    // With an outside backend the game keeps its usual time, since that backend does not follow
    // the scripted clock.
    if (scriptedClock && options->backend.empty()) {
        // The game's "now" follows that clock too, so the game and its backend agree on the day.
        engine::DateTime::SetNowSource([scriptedClock] {
            auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(scriptedClock->Now().time_since_epoch());
            // A tick is 100 nanoseconds, hence the division: one second past the epoch is
            // 1,000,000,000 ns and adds 10,000,000 ticks.
            return engine::DateTime(engine::DateTime::UnixEpochTicks + since.count() / 100, engine::DateTimeKind::Utc);
        });
    }
    // Stays null when no backend URL was given, and is handed to the scenes that way.
    std::shared_ptr<Transport> transport;
    if (!options->backend.empty()) {
        auto address = HttpTransport::ParseUrl(options->backend, error);
        if (!address) {
            std::fprintf(stderr, "brackmoor: --backend: %s\n", error.c_str());
            return 2;
        }
        transport = std::make_shared<HttpTransport>(*address);
    }
    // Scenes and service hooks are set up first, because initialising the game may already use
    // them.
    RegisterGameScenes(eng->scenes(), transport);
    WireGame(dataDir);
    GameInstanceManager::InitializeGame();

    eng->Run(RunControl::FrameLimit(*options));
    // A run that ends at its frame limit shuts down as a quit does, so its saved choices are kept.
    if (!engine::Application::QuitRequested()) engine::Application::Quit(engine::Application::ExitCode());
    // A failed final screenshot ends with 1 at once, ahead of the verdict on the script and the
    // wanted scene. It has to be taken while the engine still holds the window.
    if (shown && !options->screenshot.empty() && !shown->SaveScreenshot(options->screenshot)) return 1;
    if (!options->screenshots.empty()) {
        series.Finish();
        std::printf("brackmoor: %d screenshots in %s\n", series.Written(), options->screenshots.c_str());
    }
    // The code set by whoever asked to quit is only the starting point; a missed goal or a failed
    // script overrides it.
    return control.Finish(engine::Application::ExitCode());
}
