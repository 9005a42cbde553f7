// The root panel of "TitleScene". Once on the window stack it runs the title process: check the
// connection, settle the login type and sign in with the platform, download the asset bundles and
// start loading the game data, log in to the backend and read the player's data, then open the
// lobby or, for a new player, the first tutorial battle. A progress bar and a status line follow
// the steps. A failing step marks the process for a restart from that step; the chain runs again
// from there until every step succeeds.
#pragma once
#include <string>
#include <vector>

#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "framework/LoginInfo.h"
#include "framework/RootPanelBase.h"

class PopupSelectLogin;
class ProgressBar;

enum class TitleStep { Initial = 0, InternetCheck = 1, LoadServerList = 2, Agreement = 3, LoginType = 4,
                       SelectServer = 5, Patch = 6, Login = 7 };
BRACKMOOR_ENUM(TitleStep, Initial, InternetCheck, LoadServerList, Agreement, LoginType, SelectServer, Patch, Login)

class TitleRootPanel : public RootPanelBase {
public:
    // Where the next pass starts, and whether a step of this pass failed.
    class TitleProcess {
    public:
        bool ShouldRestart = false;
        void Start() { ShouldRestart = false; }
        bool CanRun(TitleStep nextStep) const { return !ShouldRestart && nextStep >= mStartStep; }
        void Restart(TitleStep stepToRestart);
        TitleStep StartStep() const { return mStartStep; }

    private:
        TitleStep mStartStep = TitleStep::Initial;
    };

    // Store page opened by the version check.
    static inline std::string APP_URL;

    engine::Ref<engine::Text> mText_Status;
    engine::Ref<engine::Text> mText_Version;
    engine::Ref<ProgressBar> mProgress_Loading;
    engine::Ref<PopupSelectLogin> mSelectLogin;
    engine::Ref<engine::GameObject> mObj_LeafEffect;

    void Awake() override;
    void OnAfterAdd() override;
    void SetStatusText(int stringConstants);

    const TitleProcess& Process() const { return mTitleProcess; }
    // Every step done and the game data in: the title is on its way to the lobby or the battle.
    bool Finished() const { return mFinished; }
    // Passes begun since the panel started (tests and the trace).
    int PassCount() const { return mPassCount; }
    // Each step run, in order ("InternetCheck", "LoginType", "Patch", "Login").
    const std::vector<std::string>& StepLog() const { return mStepLog; }

private:
    engine::Routine CoStartTitleProcess();
    engine::Routine CoCheckInternetReachablity();
    engine::Routine CoSelectLoginType();
    engine::Routine CoDownloadAssetBundle();
    engine::Routine CoLoginGameServer();
    engine::Routine CoStartTutorial(int stageId);

    void SetProgress(float value);
    void Bootstrap(int step, const std::string& name);
    engine::Routine CoNotice(int title, int text);
    engine::Coroutine Notice(int title, int text) { return StartCoroutine(CoNotice(title, text)); }

    TitleProcess mTitleProcess;
    LoginInfo mTempLoginInfo;
    engine::Coroutine mProtoLoadCoroutine;
    int mPassCount = 0;
    bool mFinished = false;
    std::vector<std::string> mStepLog;
};
