#include <gtest/gtest.h>

#include <chrono>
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
#include "engine/Time.h"
#include "framework/WindowManager.h"

// The title process on the window stack with scripted platform and backend answers: each call
// fails as often as the test says, then succeeds.
class TitleProcessTest : public ::testing::Test {
protected:
    TitleProcessTest() {
        engine::Log::SetEchoLevel(99);
        engine::Application::Reset();
        TitleServices::Reset();
        engine::AssetBundles::SetContentBase(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles");
        engine::AssetBundles::SetCacheFolder(cache / "bundles");
        auto managers = engine::GameObject::Create("Managers");
        engine::DontDestroyOnLoad(managers.get());
        windows = managers->AddComponent<WindowManager>();
        engine::GameObject::Create("DataManager", managers.get())->AddComponent<DataManager>();

        TitleServices::PlatformLogin = [this](LoginPlatformType) {
            ++platformLogins;
            return Answer<TitleServices::SocialLogin>(platformFailures, {"device", "token"});
        };
        TitleServices::Login = [this](const LoginInfo&) {
            ++logins;
            return Answer<TitleServices::LoginAnswer>(loginFailures, {"PLAYER1", true, "ticket"});
        };
        TitleServices::InitUser = [this] {
            auto answer = std::make_shared<ResponseInitUser>();
            answer->AOSVersion = requiredVersion;
            return Answer<std::shared_ptr<ResponseInitUser>>(initFailures, answer);
        };
        TitleServices::Combine = [this](const std::string&) {
            return Answer<engine::Json>(combineFailures, combined);
        };
    }
    ~TitleProcessTest() override {
        TitleServices::Reset();
        engine::AssetBundles::Reset();
        engine::Application::Reset();
    }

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

    TitleRootPanel* RunTitle(int frames = 240) {
        auto* panel = engine::GameObject::Create("TitleRootPanel")->AddComponent<TitleRootPanel>();
        windows->TrackWindow(panel);
        for (int i = 0; i < frames; ++i) eng.Step();
        return panel;
    }
    // Runs until the title is through (the tables parse on a worker, in real time) and a few
    // frames more.
    void RunToTheEnd(TitleRootPanel* panel) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!panel->Finished() && std::chrono::steady_clock::now() < until) eng.Step();
        for (int i = 0; i < 10; ++i) eng.Step();
    }

public:
    engine::Engine eng;
    TempFolder cache;
    WindowManager* windows = nullptr;
    int platformFailures = 0, loginFailures = 0, initFailures = 0, combineFailures = 0;
    int platformLogins = 0, logins = 0;
    std::string requiredVersion = "1.0.0";
    engine::Json combined = engine::Json::object();
};

TEST_F(TitleProcessTest, AFailedStepRestartsFromThatStepAndNotBefore) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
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
        EXPECT_EQ(panel->PassCount(), c.failures ? 2 : 1);
        EXPECT_FALSE(panel->Process().ShouldRestart);
        engine::Destroy(&panel->gameObject());
        eng.Step();
    }
}

TEST_F(TitleProcessTest, NoConnectionRestartsEveryStep) {
    engine::Application::internetReachable = false;
    TitleRootPanel* panel = RunTitle(30);
    EXPECT_EQ(panel->Process().StartStep(), TitleStep::Initial);
    EXPECT_EQ(panel->StepLog(), std::vector<std::string>{"InternetCheck"});
    engine::Application::internetReachable = true;
    for (int i = 0; i < 240; ++i) eng.Step();
    EXPECT_EQ(panel->StepLog(), (std::vector<std::string>{"InternetCheck", "InternetCheck", "LoginType", "Patch", "Login"}));
}

TEST_F(TitleProcessTest, ALoggedInClientSkipsTheLoginCall) {
    TitleServices::IsLoggedIn = [] { return true; };
    RunTitle();
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(platformLogins, 1);
}

TEST_F(TitleProcessTest, AnOlderApplicationQuitsAfterTheUpdateNotice) {
    engine::Application::version = "1.9.9";
    requiredVersion = "2.0";
    RunTitle();
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(logins, 1);
}

TEST_F(TitleProcessTest, TheTutorialStepChoosesTheFirstBattlesOrTheLobby) {
    engine::GameObject::Create("UserManager")->AddComponent<UserManager>();
    std::vector<int> started, built;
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
    const Case cases[] = {{0, {1001}}, {1, {1002}}, {2, {1003}}, {3, {}}, {-1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorialStep);
        started.clear();
        built.clear();
        combined = {{"UserData", {{"TutorialNum", {{"Value", std::to_string(c.tutorialStep)}}}}}};
        TitleRootPanel* panel = RunTitle();
        RunToTheEnd(panel);
        ASSERT_TRUE(panel->Finished());
        EXPECT_EQ(started, c.stages);
        EXPECT_EQ(built, c.stages);
        engine::Destroy(&panel->gameObject());
        eng.Step();
    }
}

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
        EXPECT_EQ((order > 0) - (order < 0), c.order);
    }
}
