/*
 * Runs the title scene as one long coroutine that awaits a coroutine for each step. The steps
 * return no status: a failed one shows a notice and calls Restart on the shared TitleProcess,
 * which blocks the rest of the pass and sets where the next begins. Sign-in details gathered in
 * mTempLoginInfo feed the later server login, and the game data load started by the patch step is
 * awaited in the login step. Backend calls go through TitleServices hooks, and a required call
 * whose hook is unset counts as failed.
 */
#include "backend/TitleRootPanel.h"

#include "backend/AppVersion.h"
#include "backend/ExtensionComponents.h"
#include "backend/LiveSaveRecords.h"
#include "backend/PopupSelectLogin.h"
#include "backend/TitlePopupHooks.h"
#include "backend/TitleServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/AssetBundles.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "framework/GameInstanceManager.h"
#include "framework/GlobalPopupManager.h"
#include "framework/SoundManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "widgets/ProgressBar.h"

using engine::Coroutine;
using engine::Routine;

namespace {
GameSaveData* LocalSave() { return LiveSaveRecords::CurrentGameSave(); }

// No popup manager, or no dialog opened yet, counts as not showing, so the wait in CoNotice can't
// hang on a missing popup.
bool GlobalPopupShowing() {
    auto* popup = GlobalPopupManager::Instance.Get();
    return popup && popup->DialogResult() && !popup->DialogResult()->IsDone;
}
}  // namespace

// Only records the request; the running step must still return by itself. After
// Restart(LoginType), value 4, CanRun refuses the remaining steps of this pass. Start then clears
// the flag but keeps the start step, so the next pass skips InternetCheck (1) and runs LoginType
// (4), Patch (6) and Login (7).
void TitleRootPanel::TitleProcess::Restart(TitleStep stepToRestart) {
    ShouldRestart = true;
    mStartStep = stepToRestart;
    engine::Trace::Line("title", "restart from " + std::string(engine::EnumName(stepToRestart)));
}

void TitleRootPanel::Awake() { RootPanelBase::Awake(); }

void TitleRootPanel::OnAfterAdd() {
    RootPanelBase::OnAfterAdd();
    if (auto* leaf = mObj_LeafEffect.Get()) leaf->SetActive(true);
    StartCoroutine(CoStartTitleProcess());
}

void TitleRootPanel::SetStatusText(int stringConstants) {
    if (auto* text = mText_Status.Get()) text->text = stringConstants == 0 ? "" : StringTable::GetString(stringConstants);
}

void TitleRootPanel::SetProgress(float value) {
    if (auto* bar = mProgress_Loading.Get()) {
        bar->gameObject().SetActive(true);
        bar->SetFillAmount(value);
    }
}

void TitleRootPanel::Bootstrap(int step, const std::string& name) {
    if (TitleServices::LogBootstrapStep) TitleServices::LogBootstrapStep(step, name);
}

Routine TitleRootPanel::CoNotice(int title, int text) {
    // The network's own error popup goes first; opening ours over it would decline it.
    if (GlobalPopupShowing()) co_await engine::WaitWhile(GlobalPopupShowing);
    auto* popup = GlobalPopupManager::Instance.Get();
    // With no popup to wait on, the notice ends at once and the caller goes on to its restart or
    // quit.
    if (!popup) co_return;
    // Back closes a notice like its button; the step then restarts or quits as it would.
    auto answer = popup->Open(title, text, StringConstants::CONFIRM, true, nullptr);
    co_await answer;
}

Routine TitleRootPanel::CoStartTitleProcess() {
    SetProgress(0);
    if (auto* sound = SoundManager::Instance.Get()) sound->PlayBgSound(BgmSoundType::Main, true, 1.0f);
    SetStatusText(0);
    if (auto* version = mText_Version.Get()) version->text = "Client Version : " + engine::Application::version;
    Bootstrap(1, "StartTitleProcess");

    // Both are shared by all passes of the loop below, so they are cleared here and not inside it:
    // a pass that begins at Login still needs the user id and token from an earlier sign-in.
    mTitleProcess = TitleProcess();
    mTempLoginInfo = LoginInfo();
    do {
        ++mPassCount;
        mTitleProcess.Start();
        if (mTitleProcess.CanRun(TitleStep::InternetCheck)) co_await CoCheckInternetReachablity();
        // Progress and bootstrap calls stand outside the step checks. A pass that begins at Login
        // therefore still moves the bar through 0.2, 0.4 and 0.6 and reports bootstrap steps 3 and
        // 4 again.
        SetProgress(0.2f);
        Bootstrap(3, "InternetCheck");
        if (mTitleProcess.CanRun(TitleStep::LoginType)) co_await CoSelectLoginType();
        SetProgress(0.4f);
        Bootstrap(4, "LoginType");
        if (mTitleProcess.CanRun(TitleStep::Patch)) co_await CoDownloadAssetBundle();
        SetProgress(0.6f);
        if (mTitleProcess.CanRun(TitleStep::Login)) co_await CoLoginGameServer();
        SetProgress(0.8f);
        Bootstrap(5, "Patch");
        // The login step asks to quit without marking a restart. Without this check the loop would
        // end as if all steps had succeeded and go on to open a scene.
        if (engine::Application::QuitRequested()) co_return;
    } while (mTitleProcess.ShouldRestart);

    if (!mProtoLoadCoroutine.IsDone()) co_await mProtoLoadCoroutine;
    if (auto* model = UserManager::Instance.Get()) {
        Coroutine fetch = model->FetchUserDataFromServer();
        co_await fetch;
    }
    if (TitleServices::InitializePurchase) TitleServices::InitializePurchase();
    SetStatusText(StringConstants::ACCESS_SUCCESS);
    engine::Log::Message("Load Success");
    auto* game = GameInstanceManager::Instance.Get();
    if (game) game->StartCheckInspect();
    auto* model = UserManager::Instance.Get();
    if (TitleServices::SetAnalyticsUserId && model) TitleServices::SetAnalyticsUserId(model->ID);
    SetProgress(1);
    // Set before the hand-over and the tutorial branch, so Finished stays true even if the battle
    // can't be started afterwards.
    mFinished = true;

    // A hook that returns true takes over from here: neither the lobby nor the tutorial is opened.
    if (TitleServices::TakeOverFinishedTitle && TitleServices::TakeOverFinishedTitle()) co_return;

    // Compared unsigned, so a negative step also counts as past the tutorial battles.
    auto step = static_cast<unsigned>(model ? static_cast<int>(model->TutorialStep) : 0);
    // Steps 0, 1 and 2 lead to the Easy stages 1, 2 and 3; step 3 and up opens the lobby. Without
    // a user manager the step counts as 0.
    if (step > 2) {
        if (game) game->ChangeSceneAsync(GameInstanceManager::MAIN_SCENE);
        co_return;
    }
    const StageProto* stage = ExtensionComponents::GetStage(static_cast<int>(step) + 1, StageLevel::Easy);
    if (!stage || !TitleServices::MakeStageBattle) {
        engine::Log::Error("TitleRootPanel: no tutorial stage " + std::to_string(step + 1));
        co_return;
    }
    auto battle = TitleServices::MakeStageBattle(*stage);
    // The battle is handed over before CoStartTutorial, which ends by changing to the battle
    // scene.
    if (game) game->SetBattleInfo(std::move(battle));
    co_await CoStartTutorial(stage->ID);
}

Routine TitleRootPanel::CoCheckInternetReachablity() {
    mStepLog.push_back("InternetCheck");
    engine::Trace::Line("title", "step InternetCheck");
    SetStatusText(StringConstants::CHECK_INTERNET);
    // Yields one frame after setting the status line, so that the text can be drawn before the
    // check.
    co_await engine::NextFrame();
    if (engine::Application::internetReachable) co_return;
    engine::Log::Error("Internet is not reachable");
    co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::NO_INTERNET_DESCRIPTION);
    // Also paces the retries when no popup can be shown: without the pause an offline device would
    // go round the loop every few frames.
    co_await engine::WaitForSeconds(1);
    mTitleProcess.Restart(TitleStep::Initial);
}

Routine TitleRootPanel::CoSelectLoginType() {
    mStepLog.push_back("LoginType");
    engine::Trace::Line("title", "step LoginType");
    SetStatusText(StringConstants::SETTING_LOGINTYPE);
    Bootstrap(2, "Agreement");
    GameSaveData* save = LocalSave();
    // A remembered login type skips the chooser, also on a retry after a failed sign-in. With
    // neither a saved login nor a chooser, the type already in mTempLoginInfo is used.
    if (save && save->LastLoginData) {
        mTempLoginInfo.Type = save->LastLoginData->Type;
    } else if (auto* chooser = mSelectLogin.Get()) {
        auto chosen = chooser->OpenPopup();
        co_await chosen;
        mTempLoginInfo.Type = chosen->Value;
    }

    std::shared_ptr<PendingCall<TitleServices::SocialLogin>> signIn;
    if (TitleServices::PlatformLogin) signIn = TitleServices::PlatformLogin(mTempLoginInfo.Type);
    if (signIn) co_await signIn;
    // An unset hook, a null call and a refused sign-in all end in the notice below. The id and
    // token are copied only on success.
    if (signIn && signIn->IsSucceeded) {
        mTempLoginInfo.UserID = signIn->Result.UserID;
        mTempLoginInfo.AccessToken = signIn->Result.AccessToken;
        engine::Log::Message(std::string(engine::EnumName(mTempLoginInfo.Type)) + " Login Success");
        co_return;
    }
    co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::LOGIN_FAIL);
    engine::Log::Error("platform login request is failed");
    mTitleProcess.Restart(TitleStep::LoginType);
}

Routine TitleRootPanel::CoDownloadAssetBundle() {
    mStepLog.push_back("Patch");
    engine::Trace::Line("title", "step Patch");
    SetStatusText(StringConstants::LOADING_BUNDLE);
    co_await engine::WaitForSeconds(0.1f);
    if (auto* bar = mProgress_Loading.Get()) bar->gameObject().SetActive(true);
    auto download = engine::AssetBundles::Initialize();
    co_await engine::WaitFor<engine::BundleDownload>(download);
    // A failed download is only logged and does not restart the pass, so play can go on with the
    // copies at hand.
    if (!download->Succeeded())
        engine::Log::Warning("TitleRootPanel: some asset bundles were not downloaded; the cached or shipped copies are used");
    // Started but not awaited, so the server login can run meanwhile. The handle is a member
    // because CoLoginGameServer waits on it, possibly in a later pass that skips this step.
    if (auto* data = DataManager::Instance.Get()) mProtoLoadCoroutine = data->LoadProtoDataAsync();
}

Routine TitleRootPanel::CoLoginGameServer() {
    mStepLog.push_back("Login");
    engine::Trace::Line("title", "step Login");
    GameSaveData* save = LocalSave();
    if (save && TitleServices::DeviceUniqueIdentifier) {
        std::string device = TitleServices::DeviceUniqueIdentifier();
        if (save->CachedDeviceID.empty() || save->CachedDeviceID != device) save->CachedDeviceID = device;
    }
    auto* model = UserManager::Instance.Get();

    SetStatusText(StringConstants::TRY_LOGIN);
    // A session that is already logged in skips this block. A pass restarted because a later
    // request failed can then go straight to reading the user's data, with the player id set
    // earlier.
    if (!(TitleServices::IsLoggedIn && TitleServices::IsLoggedIn())) {
        std::shared_ptr<PendingCall<TitleServices::LoginAnswer>> login;
        if (TitleServices::Login) login = TitleServices::Login(mTempLoginInfo);
        if (login) co_await login;
        if (!login || !login->IsSucceeded) {
            co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::LOGIN_FAIL);
            mTitleProcess.Restart(TitleStep::Login);
            co_return;
        }
        if (model) {
            model->ID = login->Result.PlayerId;
            model->NewlyCreated = login->Result.NewlyCreated;
        }
        engine::Log::Message("PlayerID : " + login->Result.PlayerId);
    }

    SetStatusText(StringConstants::LOADING_USERDATA);
    std::shared_ptr<PendingCall<std::shared_ptr<ResponseInitUser>>> init;
    if (TitleServices::InitUser) init = TitleServices::InitUser();
    if (init) co_await init;
    if (!init || !init->IsSucceeded || !init->Result) {
        co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::DATA_LOAD_FAIL);
        mTitleProcess.Restart(TitleStep::Login);
        co_return;
    }
    // Refers into the result held by init, which lives in this coroutine until it ends, so the
    // reference stays valid across the awaits below.
    const ResponseInitUser& answer = *init->Result;
    if (model) model->IsTester = answer.IsTester;
    // Maintenance is tested before the version, so during it an outdated client gets the
    // maintenance notice and no store page. Both branches quit instead of restarting.
    if (answer.GameInspectioning) {
        co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::GAME_INSTPECTIONING);
        engine::Application::Quit();
        co_return;
    }
    if (AppVersion::IsOlder(engine::Application::version, answer.AOSVersion)) {
        co_await Notice(StringConstants::CONFIRM, StringConstants::UPDATE_APPLICATION);
        engine::Application::OpenURL(APP_URL);
        engine::Application::Quit();
        co_return;
    }
    if (model) model->RefreshTime = answer.LoginTime.ToLocalTime();

    std::shared_ptr<PendingCall<engine::Json>> combined;
    // The answer is kept until the game data is in and is only then given to SetupUserData.
    if (TitleServices::Combine) combined = TitleServices::Combine(model ? model->ID : std::string());
    if (combined) co_await combined;
    if (!combined || !combined->IsSucceeded) {
        co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::DATA_LOAD_FAIL);
        mTitleProcess.Restart(TitleStep::Login);
        co_return;
    }

    // The player set-up reads the game settings.
    if (!mProtoLoadCoroutine.IsDone()) co_await mProtoLoadCoroutine;
    if (DataManager::HasData() && DataManager::LastOutcome().ok) {
        engine::Trace::Line("title", "game data loaded");
    } else {
        // Setting the player up on empty tables would start them from nothing: load them again.
        co_await Notice(StringConstants::TITLE_NOTICE, StringConstants::DATA_LOAD_FAIL);
        // Restarting from Login would wait on the same finished load and fail again. Patch comes
        // before it and replaces the handle with a new load.
        mTitleProcess.Restart(TitleStep::Patch);
        co_return;
    }
    // Looked up again because the coroutine has been suspended several times since the first
    // lookup.
    model = UserManager::Instance.Get();
    if (model) {
        model->SetupUserData(combined->Result);
        // Leftover purchases are handled after the player's data is set up, and awaited only when
        // there is something pending.
        if (auto pending = model->CoroutineRemainPurchase()) co_await *pending;
    }
    // Saved only once no check in this step can restart the pass, so a login that failed is not
    // remembered. From then on the saved type replaces the chooser.
    if (save) save->LastLoginData = mTempLoginInfo;

    // Tested after SetupUserData has run. The step waits until the popup closes and does not read
    // the name again; with no popup set it goes on without a name.
    if (model && model->Nickname.empty()) {
        // The lobby then runs the daily reset.
        if (save) save->LastLoginTime = engine::DateTime::MinValue();
        SetStatusText(StringConstants::CREATE_NICKNAME_SUCCESS);
        if (TitlePopupHooks::OpenNicknamePopup) {
            auto nickname = TitlePopupHooks::OpenNicknamePopup();
            co_await nickname;
        }
    }
    if (TitleServices::StartRewardedVideos) TitleServices::StartRewardedVideos();
}

// Asks the server to start the battle, applies the answer, plays the story and then changes the
// scene. Each stage is awaited, so the battle scene does not open before the answer is applied and
// the story popup has closed.
Routine TitleRootPanel::CoStartTutorial(int stageId) {
    std::shared_ptr<PendingCall<std::shared_ptr<ResponseBattleStart>>> start;
    if (TitleServices::StartStageBattle) start = TitleServices::StartStageBattle(stageId);
    if (start) co_await start;
    // The network has shown its popup; the title stays on screen.
    if (!start || !start->IsSucceeded || !start->Result) co_return;
    Coroutine apply = start->Result->Apply();
    if (!apply.IsDone()) co_await apply;
    // The leaf effect is hidden only while the story popup is up.
    if (auto* leaf = mObj_LeafEffect.Get()) leaf->SetActive(false);
    if (TitlePopupHooks::OpenStoryPopup) {
        auto story = TitlePopupHooks::OpenStoryPopup();
        co_await story;
    }
    if (auto* leaf = mObj_LeafEffect.Get()) leaf->SetActive(true);
    // Sets normal speed before the scene change, whatever the time scale was until now.
    engine::Time::SetTimeScale(1);
    if (auto* game = GameInstanceManager::Instance.Get()) game->ChangeSceneAsync(GameInstanceManager::BATTLE_SCENE);
}
