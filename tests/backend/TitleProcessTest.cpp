/*
 * Runs the title panel frame by frame on a window stack and checks which steps it repeats, which
 * notices it shows and when it quits. The fixture puts lambdas into TitleServices that count the
 * calls and answer through Answer, which uses up a failure counter before it lets a call succeed.
 * A test sets the counters, versions or combined data first, then creates a panel, has the window
 * manager track it and steps the engine. Results are read from the panel's step log, the call
 * counts and the application's quit flag. Much of this state is static, so the fixture resets it
 * on both sides of a test, and tests that loop over cases also clear it between them. The version
 * comparison at the end needs no fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../engine/TempFolder.h"
#include "backend/AppVersion.h"
#include "backend/TitleRootPanel.h"
#include "backend/TitleServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/AssetBundles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "backend/LiveSaveRecords.h"
#include "backend/PopupSelectLogin.h"
#include "backend/TitlePopupTemplates.h"
#include "framework/ControlLookup.h"
#include "framework/GameSaveData.h"
#include "framework/GlobalPopupManager.h"
#include "framework/LocalizationBase.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "framework/WindowManager.h"
#include "framework/WindowTemplates.h"

// The title process on the window stack with scripted platform and backend answers: each call
// fails as often as the test says, then succeeds.
class TitleProcessTest : public ::testing::Test {
protected:
    TitleProcessTest() {
        engine::Log::SetEchoLevel(99);
        engine::Application::Reset();
        // Must come before the lambdas below are assigned, or the reset would undo them.
        TitleServices::Reset();
        engine::AssetBundles::SetContentBase(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles");
        // The cache lies in this test's own temporary folder, while the bundle content is read
        // from the source tree.
        engine::AssetBundles::SetCacheFolder(cache / "bundles");
        auto managers = engine::GameObject::Create("Managers");
        engine::DontDestroyOnLoad(managers.get());
        windows = managers->AddComponent<WindowManager>();
        engine::GameObject::Create("DataManager", managers.get())->AddComponent<DataManager>();
        mManagers = managers.get();

        TitleServices::PlatformLogin = [this](LoginPlatformType type) {
            // Counted before the outcome is chosen, so failed attempts count too: one failure and
            // its retry leave platformLogins at 2.
            ++platformLogins;
            platformTypes.push_back(type);
            return Answer<TitleServices::SocialLogin>(platformFailures, {"device", "token"});
        };
        TitleServices::Login = [this](const LoginInfo&) {
            ++logins;
            return Answer<TitleServices::LoginAnswer>(loginFailures, {"PLAYER1", true, "ticket"});
        };
        TitleServices::InitUser = [this] {
            // The answer is built at the time of the call, so a test can change requiredVersion or
            // inspectioning until the title asks for the player.
            auto answer = std::make_shared<ResponseInitUser>();
            answer->AOSVersion = requiredVersion;
            answer->GameInspectioning = inspectioning;
            return Answer<std::shared_ptr<ResponseInitUser>>(initFailures, answer);
        };
        TitleServices::Combine = [this](const std::string&) {
            ++combines;
            return Answer<engine::Json>(combineFailures, combined);
        };
    }
    ~TitleProcessTest() override {
        // A test may have pointed this at a save object local to its body, which is gone by the
        // time the fixture is destroyed.
        LiveSaveRecords::GameSave = nullptr;
        // Filled by ShowNotices, so the string table, language and assets folder are put back only
        // after a test that changed them.
        if (!mFormerAssets.empty()) {
            StringTable::ResetForNewProcess();
            LocalizationBase::SetLanguage(SupportedLanguage::KR);
            engine::Resources::SetAssetsFolder(mFormerAssets);
        }
        TitleServices::Reset();
        engine::AssetBundles::Reset();
        engine::Application::Reset();
    }

    // The counter is taken by reference, so it runs down over successive calls: with 2, the first
    // two calls fail and the third delivers the value. The call is already finished when it is
    // returned, so an answer takes no frames of its own.
    template <typename T>
    static std::shared_ptr<PendingCall<T>> Answer(int& failuresLeft, T value) {
        auto call = PendingCall<T>::Make();
        if (failuresLeft > 0) {
            --failuresLeft;
            call->Finish(false);
        } else {
            call->Finish(true, std::move(value));
        }
        return call;
    }

    // Steps a fixed number of frames and does not check that the title got through. The panel
    // stays alive, and a test that runs several must destroy each one itself.
    TitleRootPanel* RunTitle(int frames = 240) {
        auto* panel = engine::GameObject::Create("TitleRootPanel")->AddComponent<TitleRootPanel>();
        windows->TrackWindow(panel);
        for (int i = 0; i < frames; ++i) eng.Step();
        return panel;
    }
    // Runs until the title is through (the tables parse on a worker, in real time) and a few
    // frames more.
    void RunToTheEnd(TitleRootPanel* panel) {
        // The limit is wall-clock time because a frame count says nothing about the worker's
        // progress. On a timeout this returns without failing, so the caller has to check
        // Finished.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!panel->Finished() && std::chrono::steady_clock::now() < until) eng.Step();
        for (int i = 0; i < 10; ++i) eng.Step();
    }

    // The global popup with the English string tables, so the title's notices really show.
    GlobalPopupManager* ShowNotices() {
        // Saved before the folder is replaced; the destructor takes a non-empty value as its sign
        // to restore.
        mFormerAssets = engine::Resources::AssetsFolder();
        engine::Resources::SetAssetsFolder(std::string(BRACKMOOR_SOURCE_DIR) + "/assets");
        StringTable::ResetForNewProcess();
        LocalizationBase::SetLanguage(SupportedLanguage::EN);
        WindowTemplates::Register();
        // Placed under the managers object, not under a title panel, so one popup serves every
        // panel a test creates and destroys.
        auto object = engine::Instantiate(engine::Resources::Load(WindowTemplates::GLOBAL_POPUP), mManagers);
        return object ? object->GetComponent<GlobalPopupManager>() : nullptr;
    }
    // Steps until the condition holds (at most `frames`); whether it did.
    template <typename Condition>
    bool StepUntil(Condition condition, int frames = 600) {
        // The condition is tested before each step, so one that already holds costs no frame. It
        // is evaluated once more for the result, up to 601 times with 600 frames, so it must bear
        // repeated calls.
        for (int i = 0; i < frames && !condition(); ++i) eng.Step();
        return condition();
    }
    static std::string Contents(GlobalPopupManager* popup) {
        auto* text = FindControl<engine::Text>(popup->gameObject(), "ContentsText").Get();
        return text ? text->text : std::string();
    }

public:
    engine::Engine eng;
    TempFolder cache;
    WindowManager* windows = nullptr;
    // Failures still to come for each call; Answer lowers them, and 0 means the next call
    // succeeds.
    int platformFailures = 0, loginFailures = 0, initFailures = 0, combineFailures = 0;
    int platformLogins = 0, logins = 0;
    int combines = 0;
    std::vector<LoginPlatformType> platformTypes;
    std::string requiredVersion = "1.0.0";
    bool inspectioning = false;
    engine::GameObject* mManagers = nullptr;
    std::string mFormerAssets;
    engine::Json combined = engine::Json::object();
};

// Backend login, player set-up and combined data all belong to the Login step, so a failure in any
// of the three logs Login twice and leaves the earlier steps alone. A failed platform sign-in
// repeats LoginType, which then leads on to Patch for the first time.
TEST_F(TitleProcessTest, AFailedStepRestartsFromThatStepAndNotBefore) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
        // A pointer to member lets the constant table name a counter of whichever fixture object
        // is running; nullptr marks the row without a failure.
        int TitleProcessTest::*failures;
        Steps steps;
    };
    const Case cases[] = {
        {"every step succeeds", nullptr, Steps{"InternetCheck", "LoginType", "Patch", "Login"}},
        {"platform sign-in", &TitleProcessTest::platformFailures,
         Steps{"InternetCheck", "LoginType", "LoginType", "Patch", "Login"}},
        {"backend login", &TitleProcessTest::loginFailures, Steps{"InternetCheck", "LoginType", "Patch", "Login", "Login"}},
        {"player set-up", &TitleProcessTest::initFailures, Steps{"InternetCheck", "LoginType", "Patch", "Login", "Login"}},
        {"combined data", &TitleProcessTest::combineFailures,
         Steps{"InternetCheck", "LoginType", "Patch", "Login", "Login"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platformFailures = loginFailures = initFailures = combineFailures = 0;
        if (c.failures) this->*c.failures = 1;
        TitleRootPanel* panel = RunTitle();
        EXPECT_EQ(panel->StepLog(), c.steps);
        // One failure costs one extra pass, so the expected count is 2 where a counter was set and
        // 1 otherwise.
        EXPECT_EQ(panel->PassCount(), c.failures ? 2 : 1);
        EXPECT_FALSE(panel->Process().ShouldRestart);
        engine::Destroy(&panel->gameObject());
        // Gives the engine a frame after Destroy before the next case creates its panel.
        eng.Step();
    }
}

TEST_F(TitleProcessTest, NoConnectionRestartsEveryStep) {
    engine::Application::internetReachable = false;
    // Thirty frames are enough for the failed check but too few for the retry, so the log still
    // holds a single InternetCheck. The 240 frames after the connection returns cover the wait and
    // the full second pass.
    TitleRootPanel* panel = RunTitle(30);
    EXPECT_EQ(panel->Process().StartStep(), TitleStep::Initial);
    EXPECT_EQ(panel->StepLog(), std::vector<std::string>{"InternetCheck"});
    engine::Application::internetReachable = true;
    for (int i = 0; i < 240; ++i) eng.Step();
    EXPECT_EQ(panel->StepLog(), (std::vector<std::string>{"InternetCheck", "InternetCheck", "LoginType", "Patch", "Login"}));
}

// Only the backend login is skipped; the platform sign-in still runs once.
TEST_F(TitleProcessTest, ALoggedInClientSkipsTheLoginCall) {
    TitleServices::IsLoggedIn = [] { return true; };
    RunTitle();
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(platformLogins, 1);
}

TEST_F(TitleProcessTest, AnOlderApplicationQuitsAfterTheUpdateNotice) {
    engine::Application::version = "1.9.9";
    // The first numbers decide, 1 against 2, so the two nines in 1.9.9 do not help. The required
    // version arrives with the player set-up answer, which is why one login has already been made
    // when the application quits.
    requiredVersion = "2.0";
    RunTitle();
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(logins, 1);
}

TEST_F(TitleProcessTest, TheTutorialStepChoosesTheFirstBattlesOrTheLobby) {
    engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
    std::vector<int> started, built;
    // The returned call never finishes, so the title asks for the battle and gets no further, and
    // the test sees just the requested stage.
    TitleServices::StartStageBattle = [&](int stageId) {
        started.push_back(stageId);
        return PendingCall<std::shared_ptr<ResponseBattleStart>>::Make();  // never answered
    };
    TitleServices::MakeStageBattle = [&](const StageProto& stage) -> std::shared_ptr<BattleInfoBase> {
        built.push_back(stage.ID);
        return nullptr;
    };
    struct Case {
        int tutorialStep;
        std::vector<int> stages;  // Easy stage rows of the sample tables
    };
    // Steps 0, 1 and 2 lead to stages 1001, 1002 and 1003. Step 3 and -1 lie on either side of
    // that range and must start no battle.
    const Case cases[] = {{0, {1001}}, {1, {1002}}, {2, {1003}}, {3, {}}, {-1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorialStep);
        started.clear();
        built.clear();
        // The step travels as text inside nested objects. It has to be set before the panel runs,
        // because Combine passes on the value it finds at the time of the call.
        combined = {{"UserData", {{"TutorialNum", {{"Value", std::to_string(c.tutorialStep)}}}}}};
        TitleRootPanel* panel = RunTitle();
        RunToTheEnd(panel);
        // Needed before the lists are compared: after a timeout the empty lists would match the
        // cases that expect no stage.
        ASSERT_TRUE(panel->Finished());
        EXPECT_EQ(started, c.stages);
        EXPECT_EQ(built, c.stages);
        engine::Destroy(&panel->gameObject());
        eng.Step();
    }
}

// Each case arranges one fault, waits for its notice, compares the text, closes it with Back and
// then checks where the title went. One popup is shared by all the cases.
TEST_F(TitleProcessTest, EachNoticeClosesOnBackAndTheTitleGoesOnAsItsFailureSays) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(TitleProcessTest&)> arrange;
        int text;
        std::function<void(TitleProcessTest&, TitleRootPanel&)> then;
    };
    // Builds a check for the cases that recover. The steps are captured by value because the
    // returned lambda is called long after this parameter is gone.
    auto passedFrom = [](Steps steps) {
        return [steps](TitleProcessTest&, TitleRootPanel& panel) {
            EXPECT_EQ(panel.StepLog(), steps);
            EXPECT_FALSE(engine::Application::QuitRequested());
        };
    };
    auto quits = [](TitleProcessTest& test, TitleRootPanel&) {
        EXPECT_TRUE(engine::Application::QuitRequested());
        // No request for combined data may have gone out, so the quit comes before the player's
        // data is loaded.
        EXPECT_EQ(test.combines, 0);
    };
    const Case cases[] = {
        {"no connection: every step again after a second", [](TitleProcessTest&) { engine::Application::internetReachable = false; },
         StringConstants::NO_INTERNET_DESCRIPTION,
         [](TitleProcessTest&, TitleRootPanel& panel) {
             // The connection stays off, so the run stops at the second notice, with two checks
             // logged and the start step back at the beginning.
             EXPECT_EQ(panel.Process().StartStep(), TitleStep::Initial);
             EXPECT_EQ(panel.StepLog(), (Steps{"InternetCheck", "InternetCheck"}));
         }},
        {"platform sign-in: from the login type", [](TitleProcessTest& t) { t.platformFailures = 1; }, StringConstants::LOGIN_FAIL,
         passedFrom({"InternetCheck", "LoginType", "LoginType", "Patch", "Login"})},
        {"backend login: the login step", [](TitleProcessTest& t) { t.loginFailures = 1; }, StringConstants::LOGIN_FAIL,
         passedFrom({"InternetCheck", "LoginType", "Patch", "Login", "Login"})},
        {"player set-up: the login step", [](TitleProcessTest& t) { t.initFailures = 1; }, StringConstants::DATA_LOAD_FAIL,
         passedFrom({"InternetCheck", "LoginType", "Patch", "Login", "Login"})},
        {"combined data: the login step", [](TitleProcessTest& t) { t.combineFailures = 1; }, StringConstants::DATA_LOAD_FAIL,
         passedFrom({"InternetCheck", "LoginType", "Patch", "Login", "Login"})},
        {"maintenance: quit without the player's data", [](TitleProcessTest& t) { t.inspectioning = true; },
         StringConstants::GAME_INSTPECTIONING, quits},
        {"an older application: the store page, then quit",
         [](TitleProcessTest& t) {
             // The first numbers are equal and the second decide, 1 against 2, so the 9 is never
             // weighed.
             engine::Application::version = "1.1.9";
             t.requiredVersion = "1.2.0";
             TitleRootPanel::APP_URL = "market://details?id=brackmoor";
         },
         StringConstants::UPDATE_APPLICATION,
         [quits](TitleProcessTest& t, TitleRootPanel& panel) {
             quits(t, panel);
             EXPECT_EQ(engine::Application::LastOpenedURL(), "market://details?id=brackmoor");
             // This static was set by the case itself, so the case clears it.
             TitleRootPanel::APP_URL.clear();
         }},
    };
    GlobalPopupManager* popup = ShowNotices();
    ASSERT_TRUE(popup);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the quit request of an earlier case, which would otherwise end the wait after
        // Back at once. These resets must precede arrange, which overrides some of them.
        engine::Application::Reset();
        engine::Application::internetReachable = true;
        engine::Application::version = "1.0.0";
        platformFailures = loginFailures = initFailures = combineFailures = combines = 0;
        inspectioning = false;
        requiredVersion = "1.0.0";
        c.arrange(*this);
        // Created by hand, since RunTitle would step past the moment the notice appears.
        auto* panel = engine::GameObject::Create("TitleRootPanel")->AddComponent<TitleRootPanel>();
        windows->TrackWindow(panel);
        ASSERT_TRUE(StepUntil([&] { return popup->IsCanvasActive(); }));
        // Read while the notice is still open, before Back is posted.
        EXPECT_EQ(Contents(popup), StringTable::GetString(c.text));
        engine::Input::PostBack();
        eng.Step();
        eng.Step();
        EXPECT_FALSE(popup->IsCanvasActive()) << "Back did not close the notice";
        // On to the next notice (a lost connection asks again) or the end of the pass.
        StepUntil([&] { return popup->IsCanvasActive() || engine::Application::QuitRequested(); }, 240);
        c.then(*this, *panel);
        // In the case without a connection a second notice is open here; left open, it would
        // satisfy the next case's wait before that case had shown its own.
        if (popup->IsCanvasActive()) popup->Close(false);
        engine::Destroy(&panel->gameObject());
        eng.Step();
        eng.Step();
    }
}

// With a stored login type the sign-in uses that type both times, and the chooser stays hidden
// even after the failure.
TEST_F(TitleProcessTest, AStoredLoginTypeSkipsTheChooserAndAFailedSignInTriesItAgain) {
    RegisterTitlePopupTemplates();
    ShowNotices();
    GameSaveData save;
    // Assigned first so that the next line has a LoginInfo to write its type into.
    save.LastLoginData = LoginInfo();
    save.LastLoginData->Type = LoginPlatformType::Facebook;
    LiveSaveRecords::GameSave = [&save] { return &save; };
    platformFailures = 1;
    auto chooserObject = engine::Instantiate(engine::Resources::Load(TitlePopupTemplates::SELECT_LOGIN));
    auto* chooser = chooserObject->GetComponent<PopupSelectLogin>();
    auto* panel = engine::GameObject::Create("TitleRootPanel")->AddComponent<TitleRootPanel>();
    // The panel is given a working chooser, so a hidden one shows that the title chose not to open
    // it.
    panel->mSelectLogin = engine::Ref<PopupSelectLogin>(chooser);
    windows->TrackWindow(panel);
    bool chooserShown = false;
    auto* popup = GlobalPopupManager::Instance.Get();
    for (int i = 0; i < 240; ++i) {
        eng.Step();
        // Gathered over all the frames, because a chooser that opened and closed again would be
        // missed by a check at the end.
        chooserShown = chooserShown || chooser->IsCanvasActive();
        if (popup && popup->IsCanvasActive()) popup->Close(true);  // the sign-in failure's notice
    }
    EXPECT_FALSE(chooserShown);
    EXPECT_EQ(platformTypes, (std::vector<LoginPlatformType>{LoginPlatformType::Facebook, LoginPlatformType::Facebook}));
    EXPECT_EQ(panel->StepLog(), (std::vector<std::string>{"InternetCheck", "LoginType", "LoginType", "Patch", "Login"}));
}

// Parts compare as numbers, so 1.10 is above 1.9 although text order says otherwise. A missing
// part counts as zero, making 1.0 equal to 1.0.0, and 1.x against 1.5 comes out equal.
TEST(AppVersionTest, VersionsCompareNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"2.0", "1.9.9", 1}, {"1.1.9", "1.2.0", -1}, {"1.10", "1.9", 1}, {"1.0.5", "1.0.5", 0},
        {"1.0", "1.0.0", 0}, {"1.0.0", "1.0.1", -1}, {"", "", 0},        {"1.x", "1.5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int order = AppVersion::Compare(c.a, c.b);
        // Reduces the result to its sign, so Compare may return any positive or negative number: 7
        // becomes 1 - 0 = 1.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
    }
}
