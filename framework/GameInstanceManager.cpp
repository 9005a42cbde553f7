/*
 * Starts the game, changes scenes, writes the saves, and watches for long absences and for
 * maintenance. CoStartUp loads and applies the saves before it opens the title scene; later
 * changes go either through ChangeScene, in one step, or through ChangeSceneAsync, behind the
 * loading screen, and both write the saves before loading. The longer jobs are coroutines on this
 * one object, which outlives scene changes. They look up the window and loading managers again
 * after a wait, since these may be gone by then. IsInSceneTransition lets a restart wait for a
 * running asynchronous change.
 */
#include "framework/GameInstanceManager.h"

#include <cmath>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceHooks.h"
#include "framework/GlobalPopupManager.h"
#include "framework/LoadingManager.h"
#include "framework/LocalizationBase.h"
#include "framework/LocalizationUtility.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "framework/ToastManager.h"
#include "framework/WindowManager.h"

using engine::Coroutine;
using engine::Routine;

void GameInstanceManager::InitializeGame() {
    auto& scenes = engine::SceneManager::Current();
    // Read before LoadScene below, which may change the active scene.
    sInitialSceneName = scenes.ActiveSceneName();
    sStartedFromProperScene = sInitialSceneName == MANAGER_SCENE;
    if (!sStartedFromProperScene) scenes.LoadScene(MANAGER_SCENE);
}

void GameInstanceManager::Awake() {
    engine::Application::runInBackground = true;
    engine::Application::targetFrameRate = 60;
    Instance = engine::Ref<GameInstanceManager>(this);
    engine::Application::neverSleep = true;
    // Without this the object, and the coroutines running on it, would go with the first scene
    // change.
    engine::DontDestroyOnLoad(&gameObject());
}

void GameInstanceManager::OnDestroy() {
    // A second instance being destroyed leaves a live Instance alone.
    if (Instance.Get() == this || !Instance) Instance.Reset();
}

void GameInstanceManager::Start() { StartCoroutine(CoStartUp()); }

void GameInstanceManager::Update() {
    // runInBackground keeps frames coming without focus, so the time must stand still here;
    // otherwise the absence measured on return would be near zero.
    if (!mIsFocusOut) mLastScreenTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

Routine GameInstanceManager::CoStartUp() {
    SetPlatform();
    engine::Log::Message("Supported Shader Level : 0");
    GameSave = GameSaveData::Load();
    OptionSave = OptionSaveData::Load();
    // Opens SavePlayerPrefs(). Without this gate, a focus loss or quit during start-up could write
    // default values over the stored saves.
    mSavesLoaded = true;
    ApplySaveGames();
    if (auto* sound = SoundManager::Instance.Get()) {
        sound->ChangeVolumn(SoundManager::VolumnGroup::Effect, OptionSave.SFXSound ? 1.0f : 0.0f);
        sound->ChangeVolumn(SoundManager::VolumnGroup::Music, OptionSave.BGMSound ? 1.0f : 0.0f);
    }
    if (GameInstanceHooks::InitializePlatform) co_await GameInstanceHooks::InitializePlatform();
    ChangeScene(TITLE_SCENE);
}

void GameInstanceManager::SetPlatform() {
    if (GameInstanceHooks::AddPlatform) GameInstanceHooks::AddPlatform(gameObject());
}

void GameInstanceManager::ApplySaveGames() {
    auto initial = [] {
        return GameInstanceHooks::InitialLanguage ? GameInstanceHooks::InitialLanguage()
                                                  : LocalizationUtility::InitialLanguage();
    };
    // A first run takes the initial language once. Later starts keep the saved choice, unless the
    // check below finds that language unavailable.
    if (!OptionSave.IsInitialized) {
        OptionSave.SelectedLanguage = initial();
        OptionSave.IsInitialized = true;
    }
    if (!LocalizationUtility::IsAvailable(OptionSave.SelectedLanguage)) OptionSave.SelectedLanguage = initial();
    LocalizationBase::SetLanguage(OptionSave.SelectedLanguage);
}

void GameInstanceManager::SavePlayerPrefs() {
    if (!mSavesLoaded) return;
    GameSave.Save();
    OptionSave.Save();
    if (!engine::KeyValueStore::Main().Save()) engine::Log::Warning("GameInstanceManager: the save store could not be written");
}

void GameInstanceManager::QuitGame() { engine::Application::Quit(); }

void GameInstanceManager::ChangeScene(const std::string& sceneName) {
    if (auto* windows = WindowManager::Instance.Get()) windows->StartSceneChange();
    SavePlayerPrefs();
    engine::SceneManager::Current().LoadScene(sceneName);
    StartCoroutine(CoWaitSceneLoadAndRestartDialogManager());
}

Routine GameInstanceManager::CoWaitSceneLoadAndRestartDialogManager() {
    co_await engine::NextFrame();
    if (auto* windows = WindowManager::Instance.Get()) windows->EndSceneChange();
}

Coroutine GameInstanceManager::ChangeSceneAsync(const std::string& sceneName, LoadingBase* canvas) {
    // The routine outlives this call, so it takes the name by value and the canvas as a Ref, which
    // may be null.
    return StartCoroutine(CoChangeSceneAsync(sceneName, engine::Ref<LoadingBase>(canvas)));
}

Routine GameInstanceManager::CoChangeSceneAsync(std::string sceneName, engine::Ref<LoadingBase> canvas) {
    IsInSceneTransition = true;
    // A crash later in the run must not lose what was chosen up to here.
    SavePlayerPrefs();
    if (auto* windows = WindowManager::Instance.Get()) windows->StartSceneChange();
    auto* loading = LoadingManager::Instance.Get();
    if (loading) loading->ShowLoadingCanvas(canvas.Get());
    EventManager::UnloadDestroyedEventProcessor();

    // The old scene stays until the loading screen reports ready. If the loading manager
    // disappears meanwhile, the wait ends too instead of hanging.
    if (loading) co_await engine::WaitUntil([] {
        auto* l = LoadingManager::Instance.Get();
        return !l || l->IsReady();
    });

    for (auto& reset : GameInstanceHooks::SceneChangeResets)
        if (reset) reset();
    co_await engine::WaitFor<engine::AsyncOperation>(engine::Resources::UnloadUnusedAssets());

    auto operation = engine::SceneManager::Current().LoadSceneAsync(sceneName);
    if (auto* l = LoadingManager::Instance.Get()) {
        Coroutine progress = l->WaitAsyncOperation(operation);
        co_await progress;
    }
    // Needed when there is no loading manager, as nothing has waited for the load then.
    co_await engine::WaitFor<engine::AsyncOperation>(operation);

    if (auto* windows = WindowManager::Instance.Get()) {
        Coroutine end = windows->EndSceneChange();
        co_await end;
    }
    co_await engine::NextFrame();

    if (auto* l = LoadingManager::Instance.Get()) l->HideLoadingCavnas();
    IsInSceneTransition = false;
    if (auto* camera = engine::Camera::FindByTag("GlobalCamera")) camera->depth = 99;
}

void GameInstanceManager::OnApplicationFocus(bool focus) {
    if (!focus) {
        mIsFocusOut = true;
        SavePlayerPrefs();
        return;
    }
    // Counted from the last focused frame: 100 s then and 400 s now give 300. mRestart keeps
    // another return from starting a second restart while one is running.
    double away = std::fabs(engine::Time::RealtimeSinceStartup() - mLastScreenTime);
    mIsFocusOut = false;
    if (away >= RESTART_AFTER_SECONDS && mRestart.IsDone()) mRestart = StartCoroutine(CoRestartFromTitle());
}

Routine GameInstanceManager::CoRestartFromTitle() {
    // A game paused at scale 0 would otherwise carry that into the title scene.
    engine::Time::SetTimeScale(1);
    // A change already under way ends first; two at once would fight over the loading screen.
    if (IsInSceneTransition) co_await engine::WaitWhile([this] { return IsInSceneTransition; });
    Coroutine change = ChangeSceneAsync(TITLE_SCENE, nullptr);
    co_await change;
}

void GameInstanceManager::OnApplicationQuit() { SavePlayerPrefs(); }

void GameInstanceManager::StartCheckInspect() {
    // One poll at a time; calling again while it runs changes nothing.
    if (!mInspectPoll.IsDone()) return;
    mInspectPoll = StartCoroutine(CoCheckGameInspect());
}

// Gives the local HH:MM of a coming maintenance, or nothing if the text can't be parsed, the time
// has passed or it lies beyond INSPECT_WARNING_MINUTES. At UTC+9, 05:05 universal time becomes
// 14:05; at 13:50 that is 15 minutes ahead, so the result is "14:05" if the limit is at least 15.
std::optional<std::string> GameInstanceManager::InspectWarningTime(const std::string& inspectTime,
                                                                   engine::DateTime nowLocal) {
    engine::DateTime parsed;
    if (!engine::DateTime::TryParse(inspectTime, parsed)) return std::nullopt;
    // A time without a zone is universal time.
    if (parsed.Kind() == engine::DateTimeKind::Unspecified)
        parsed = engine::DateTime::SpecifyKind(parsed, engine::DateTimeKind::Utc);
    engine::DateTime local = parsed.ToLocalTime();
    if (local <= nowLocal) return std::nullopt;
    double minutes = (local - nowLocal).TotalMinutes();
    if (minutes <= 0 || minutes > INSPECT_WARNING_MINUTES) return std::nullopt;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.Hour(), local.Minute());
    return std::string(text);
}

// Repeats until the maintenance flag is set for a player who is not a tester, then quits the game.
Routine GameInstanceManager::CoCheckGameInspect() {
    const std::vector<std::string> keys = {"GameInspectTime", "GameInspectioning"};
    while (true) {
        std::shared_ptr<TitleDataCall> call;
        if (GameInstanceHooks::GetTitleData) call = GameInstanceHooks::GetTitleData(keys);
        if (call) co_await engine::WaitFor<TitleDataCall>(call);
        // A failed read and an answer without data both wait for the next poll: retrying at once
        // would send a call every frame.
        if (!call || !call->IsSucceeded || !call->Data) {
            co_await engine::WaitForSeconds(INSPECT_POLL_SECONDS);
            continue;
        }
        // Refers into *call, which stays alive to the end of this pass, across the waits below.
        const auto& data = *call->Data;
        if (auto time = data.find("GameInspectTime"); time != data.end())
            if (auto warning = InspectWarningTime(time->second, engine::DateTime::Now()))
                if (auto* toast = ToastManager::Instance.Get()) toast->ShowCheck(*warning);
        auto flag = data.find("GameInspectioning");
        // Without the hook nobody counts as a tester. Testers still get the warning above, and
        // polling goes on for them.
        bool tester = GameInstanceHooks::IsTester && GameInstanceHooks::IsTester();
        if (flag != data.end() && IsInspectioning(flag->second) && !tester) {
            if (auto* popup = GlobalPopupManager::Instance.Get()) {
                auto answer = popup->Open(StringConstants::TITLE_NOTICE, StringConstants::GAME_INSTPECTIONING,
                                          StringConstants::CONFIRM, true, nullptr);
                // The game stays open until the notice is answered; without a popup manager it
                // quits at once.
                co_await answer;
            }
            QuitGame();
            // Leaves the loop, so no further poll starts if Quit() returns.
            co_return;
        }
        co_await engine::WaitForSeconds(INSPECT_POLL_SECONDS);
    }
}
