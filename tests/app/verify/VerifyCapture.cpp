// Test tool: the game as brackmoor runs it (same flags, its in-process backend), with one thing
// more: the first battle end call it sends is written out, before the backend answers it, as
// the replay request our backend would build from it and the claim it carries:
//   verify_capture_tool OUT.json <brackmoor flags...>
//   OUT.json: {"request": {id, mode, rowId, seed, items, continued, opponent, snapshot, log,
//              maxSteps}, "claim": {"function", "args" (without "battleLog")}}
// The open battle (seed, snapshot, opponent) is read from the backend's database as the end
// finds it. In a window where there is a display, as the game. Exits as the game does; 3 when no
// end call was seen.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "GameWiring.h"
#include "ManagerScene.h"
#include "Options.h"
#include "RunControl.h"
#include "backend/InProcessTransport.h"
#include "backend/ScriptedBackendClock.h"
#include "battle/BattleManager.h"
#include "battle/DeveloperBattleStart.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/UiInput.h"
#include "engine/sdl/SdlPresenter.h"
#include "framework/AESEncryption.h"
#include "framework/GameInstanceManager.h"
#include "server/Database.h"
#include "server/PlayerRecords.h"
#include "widgets/WidgetHooks.h"

namespace {

bool IsEnd(const std::string& name) {
    return name == "EndBattle" || name == "EndReverseBattle" || name == "EndDailyDungeonBattle" ||
           name == "EndInfiniteWaveBattle" || name == "EndPVPBattle";
}

engine::Json OpenBattleRecord(const std::string& databasePath) {
    server::Database db(databasePath);
    for (int64_t account : server::SignedInAccounts(db))
        if (auto text = server::OpenPlayerRecords(db, account)->UserData("CurrentBattle"))
            return engine::Json::parse(*text, nullptr, false);
    return {};
}

class CapturingTransport : public Transport {
public:
    CapturingTransport(std::shared_ptr<Transport> inner, std::string databasePath, std::string out)
        : mInner(std::move(inner)), mDatabase(std::move(databasePath)), mOut(std::move(out)) {}

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        if (!mWritten && call.Kind == protocol::CallKind::Cloud && IsEnd(call.Name)) Capture(call);
        return mInner->Send(call);
    }
    std::string Describe() const override { return mInner->Describe(); }
    bool Written() const { return mWritten; }

private:
    void Capture(const TransportCall& call) {
        const engine::Json open = OpenBattleRecord(mDatabase);
        engine::Json args = call.Body;
        args.erase(protocol::kSessionTicket);
        const engine::Json log = args.value("battleLog", engine::Json());
        args.erase("battleLog");
        engine::Json request = {{"id", 1},
                                {"mode", open.value("mode", 0)},
                                {"rowId", open.value("id", 0)},
                                {"seed", open.value("seed", 0)},
                                {"items", open.value("items", engine::Json::array())},
                                {"continued", open.value("continued", false)},
                                {"opponent", open.value("opponent", engine::Json())},
                                {"snapshot", open.value("snapshot", engine::Json::object())},
                                {"log", log},
                                {"maxSteps", 216000}};
        engine::Json file = {{"request", std::move(request)}, {"claim", {{"function", call.Name}, {"args", std::move(args)}}}};
        mWritten = engine::WriteFile(mOut, file.dump(1) + "\n");
        std::printf("verify capture: %s written to %s\n", call.Name.c_str(), mOut.c_str());
    }

    std::shared_ptr<Transport> mInner;
    std::string mDatabase, mOut;
    bool mWritten = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: verify_capture_tool OUT.json <brackmoor flags...>\n");
        return 2;
    }
    const std::string out = argv[1];
    argv[1] = argv[0];
    std::string error;
    auto options = ParseOptions(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "verify_capture_tool: %s\n", error.c_str());
        return 2;
    }
    const std::string dataDir = ResolveDataDir(*options);
    std::filesystem::create_directories(dataDir);
    engine::Application::persistentDataPath = dataDir;
    engine::KeyValueStore::Main().Open(std::filesystem::path(dataDir) / "prefs.db");
    if (options->seed) engine::Random::Seed(*options->seed);
    BattleManager::FixedSeed = options->seed;
    DeveloperBattleStart::Requested = options->startBattle;
    AESEncryption::ApplyKeyFromEnvironment();
    engine::Resources::SetAssetsFolder(options->assetsDir);

    // In a window where there is a display (SDL_VIDEODRIVER=offscreen), on the real clock unless
    // --fixed-step: the battle then steps as real time owes it, as a player's does.
    std::unique_ptr<engine::SdlPresenter> window = WantsWindow(*options) ? engine::SdlPresenter::Open("brackmoor") : nullptr;
    std::unique_ptr<engine::Clock> clock;
    if (window && !options->fixedStep) clock = std::make_unique<engine::RealClock>();
    else clock = std::make_unique<engine::FixedClock>();
    std::unique_ptr<engine::Presenter> presenter;
    if (window) presenter = std::move(window);
    else presenter = std::make_unique<engine::HeadlessPresenter>();
    engine::Engine eng(std::move(clock), std::move(presenter));
    engine::UiInput::Install();
    InstallWidgetHooks();
    RunControl control;
    if (!control.Setup(*options, eng, error)) {
        std::fprintf(stderr, "verify_capture_tool: %s\n", error.c_str());
        return 2;
    }
    auto scriptedClock = options->input.empty() ? nullptr : std::make_shared<ScriptedBackendClock>();
    InProcessTransport::Configure({options->seed, scriptedClock});
    if (scriptedClock) {
        engine::DateTime::SetNowSource([scriptedClock] {
            auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(scriptedClock->Now().time_since_epoch());
            return engine::DateTime(engine::DateTime::UnixEpochTicks + since.count() / 100, engine::DateTimeKind::Utc);
        });
    }
    const std::string database = (std::filesystem::path(dataDir) / "backend.db").string();
    auto inner = InProcessTransport::Open(database, options->assetsDir, error);
    if (!inner) {
        std::fprintf(stderr, "verify_capture_tool: %s\n", error.c_str());
        return 1;
    }
    auto capturing = std::make_shared<CapturingTransport>(inner, database, out);
    RegisterGameScenes(eng.scenes(), capturing);
    WireGame(dataDir);
    GameInstanceManager::InitializeGame();
    // What comes after the end (its answer, the result windows) is not needed.
    const CapturingTransport* seen = capturing.get();
    eng.AddEndOfFrame([seen] {
        if (seen->Written() && !engine::Application::QuitRequested()) engine::Application::Quit(0);
    });
    eng.Run(RunControl::FrameLimit(*options));
    if (!engine::Application::QuitRequested()) engine::Application::Quit(engine::Application::ExitCode());
    const int code = control.Finish(engine::Application::ExitCode());
    if (code != 0) return code;
    return capturing->Written() ? 0 : 3;
}
