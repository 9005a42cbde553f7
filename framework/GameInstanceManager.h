// The application's root: the one object that lives from the first frame to the end of the run.
// It turns the engine's start-up call into the start-up sequence, loads and applies the two local
// save records, owns every scene change (behind the loading screen), keeps the next battle's
// record between the lobby and the battle, saves on focus loss, quit and scene changes, restarts
// through the title after a long absence and polls the backend's maintenance flags.
//
// The game's four scenes: "ManagerScene" (this object and the long-lived managers), "TitleScene",
// "MainScene" (the lobby) and "BattleScene" (every battle mode).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/GameSaveData.h"
#include "framework/OptionSaveData.h"

class BattleInfoBase;
class LoadingBase;

enum class TestBattleType { Stage = 0, Reverse = 1 };

class GameInstanceManager : public engine::Component {
public:
    static inline engine::Ref<GameInstanceManager> Instance;

    static constexpr const char* MANAGER_SCENE = "ManagerScene";
    static constexpr const char* TITLE_SCENE = "TitleScene";
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* BATTLE_SCENE = "BattleScene";
    // Away this long (real seconds) and the game starts again from the title.
    static constexpr float RESTART_AFTER_SECONDS = 300;
    // Game seconds between two maintenance reads.
    static constexpr float INSPECT_POLL_SECONDS = 30;
    // A maintenance start this close (minutes) is announced.
    static constexpr double INSPECT_WARNING_MINUTES = 30;

    TestBattleType mTestBattleType = TestBattleType::Stage;
    std::shared_ptr<BattleInfoBase> NextBattleInfo;
    GameSaveData GameSave;
    OptionSaveData OptionSave;
    bool IsInSceneTransition = false;

    // Which scene the engine was showing when the game started.
    static inline std::string sInitialSceneName;
    static inline bool sStartedFromProperScene = false;

    // The engine's start-up call: loads "ManagerScene" unless it is already the scene shown.
    static void InitializeGame();

    void SetBattleInfo(std::shared_ptr<BattleInfoBase> info) { NextBattleInfo = std::move(info); }
    // The next battle is a daily dungeon played by the reverse rules; is a reverse battle or such a
    // dungeon. Defined beside the battle records (battle/ModeBattleInfos.cpp), which this layer
    // cannot see; only the battle and the layers above it ask.
    bool IsDailyDungeonReverse() const;
    bool IsReverseBattleInfo() const;
    // The scene change behind the loading screen (null: the default one); the handle ends with it.
    engine::Coroutine ChangeSceneAsync(const std::string& sceneName, LoadingBase* canvas = nullptr);
    // The immediate change, for the start-up sequence.
    void ChangeScene(const std::string& sceneName);
    // The maintenance poll; one runs for the whole run however often this is called.
    void StartCheckInspect();
    bool IsCheckingInspect() const { return !mInspectPoll.IsDone(); }
    // Writes both save records (those loaded) and flushes the key-value store.
    void SavePlayerPrefs();
    void QuitGame();
    void ApplySaveGames();
    void SetPlatform();

    bool IsLoaded() const { return mSavesLoaded; }
    // A build made for development (the debug configuration).
    static constexpr bool DevelopmentBuild() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // A "GameInspectTime" value: the local "HH:mm" of a maintenance start that lies more than 0
    // and at most 30 minutes after `nowLocal`; none otherwise (or when it does not read as a time).
    static std::optional<std::string> InspectWarningTime(const std::string& inspectTime, engine::DateTime nowLocal);
    // Only the exact text "TRUE" means maintenance is under way.
    static bool IsInspectioning(const std::string& value) { return value == "TRUE"; }

private:
    engine::Routine CoStartUp();
    engine::Routine CoChangeSceneAsync(std::string sceneName, engine::Ref<LoadingBase> canvas);
    engine::Routine CoWaitSceneLoadAndRestartDialogManager();
    engine::Routine CoRestartFromTitle();
    engine::Routine CoCheckGameInspect();

    float mLastScreenTime = 0;
    bool mIsFocusOut = false;
    bool mSavesLoaded = false;
    engine::Coroutine mInspectPoll;
    engine::Coroutine mRestart;
};
