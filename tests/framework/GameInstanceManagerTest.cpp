/*
 * Drives the game instance manager through startup, loss of focus, scene changes and maintenance
 * polling, on a clock that the test moves itself. StartGame brings the game to the title scene; a
 * test then triggers an action and advances frames, because the manager's work is spread over
 * them. Results are read from the list of loaded scenes, from static engine state and from the
 * key-value store. Hooks and application state outlive a test, so the fixture resets them before
 * and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/GameInstanceHooks.h"
#include "framework/GameInstanceManager.h"
#include "framework/LocalizationBase.h"
#include "framework/RootPanelBase.h"
#include "framework/WindowManager.h"

using engine::DateTime;
using engine::DateTimeKind;

// The four scenes with a window manager and the game instance manager in the manager scene,
// and the scenes each load built, in order.
class GameInstanceTest : public ::testing::Test {
protected:
    GameInstanceTest() {
        engine::Log::SetEchoLevel(99);
        engine::Application::Reset();
        GameInstanceHooks::Reset();
        auto& scenes = eng.scenes();
        // The function builds the scene when it is loaded, not here. The window manager is
        // attached first, so it exists by the time the game instance manager is added.
        scenes.Register("ManagerScene", [] {
            auto root = engine::GameObject::Create("GameInstanceManager");
            engine::GameObject::Create("WindowManager", root.get())->AddComponent<WindowManager>();
            root->AddComponent<GameInstanceManager>();
        });
        for (const char* name : {"TitleScene", "MainScene", "BattleScene", "Other"})
            scenes.Register(name, [name] { engine::GameObject::Create(name)->AddComponent<RootPanelBase>(); });
        scenes.AddSceneLoaded([this](const std::string& name) { loaded.push_back(name); });
    }
    // Hooks can hold lambdas that captured this test object, so they must not outlive it. The time
    // scale is put back because a test sets it to 0.
    ~GameInstanceTest() override {
        GameInstanceHooks::Reset();
        engine::Application::Reset();
        engine::Time::SetTimeScale(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    void StartGame() {
        eng.scenes().LoadScene("Other");
        GameInstanceManager::InitializeGame();
        // Five frames are enough to get through the manager scene to the title. The list is then
        // emptied so that tests see just the loads they cause.
        Frames(5);
        ASSERT_EQ(eng.scenes().ActiveSceneName(), "TitleScene");
        loaded.clear();
    }
    // Needs the manager scene to have been loaded, as Instance is dereferenced without a check.
    GameInstanceManager& Game() { return *GameInstanceManager::Instance.Get(); }
    // The application in the background for `seconds` of real time, then back.
    void AwayFor(double seconds) {
        engine::Application::SetFocus(false);
        // Moves the clock without running frames: at 60 a second, 300 seconds would take 18,000
        // Steps. The cast relies on the engine's clock being a FixedClock.
        static_cast<engine::FixedClock&>(eng.clock()).Skip(seconds);
        eng.Step();
        engine::Application::SetFocus(true);
    }

    engine::Engine eng;
    std::vector<std::string> loaded;
};

TEST_F(GameInstanceTest, StartingFromAnotherSceneLoadsTheManagerSceneThenTheTitle) {
    eng.scenes().LoadScene("Other");
    loaded.clear();
    GameInstanceManager::InitializeGame();
    EXPECT_EQ(GameInstanceManager::sInitialSceneName, "Other");
    EXPECT_FALSE(GameInstanceManager::sStartedFromProperScene);
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"ManagerScene", "TitleScene"}));
    EXPECT_TRUE(engine::Application::runInBackground);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_TRUE(Game().IsLoaded());
}

TEST_F(GameInstanceTest, AStoredLanguageThatCannotBeChosenGivesWayToThePlatformsFirstLanguage) {
    auto& store = engine::KeyValueStore::Main();
    // Both entries must be stored before StartGame, which reads the options. JP is then turned
    // down, and KR from the hook replaces it in the saved options and as the active language.
    store.SetString("OptionSaveData_IsInitialized", "true");
    store.SetString("OptionSaveData_SelectedLanguage", "1");  // JP
    GameInstanceHooks::InitialLanguage = [] { return SupportedLanguage::KR; };
    StartGame();
    EXPECT_EQ(Game().OptionSave.SelectedLanguage, SupportedLanguage::KR);
    EXPECT_EQ(LocalizationBase::Language(), SupportedLanguage::KR);
    // Takes the stored choice out again so that a later test does not start from it.
    store.DeleteKey("OptionSaveData_IsInitialized");
    store.DeleteKey("OptionSaveData_SelectedLanguage");
}

TEST_F(GameInstanceTest, FocusRegainedAfter299SecondsDoesNothingAndAfter300RestartsThroughTheTitle) {
    StartGame();
    // The restart sets the scale back to 1, so a scale still at 0 shows that none took place. It
    // also shows that the absence is measured in real time, since scaled time stands still.
    engine::Time::SetTimeScale(0);
    AwayFor(299);
    Frames(20);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(engine::Time::TimeScale(), 0);

    AwayFor(300);
    Frames(20);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // Even though the title is the scene already showing.
    EXPECT_EQ(loaded, std::vector<std::string>{"TitleScene"});
    EXPECT_FALSE(Game().IsInSceneTransition);
}

TEST_F(GameInstanceTest, TheRestartWaitsForASceneChangeUnderWayToEnd) {
    StartGame();
    Game().ChangeSceneAsync("MainScene");
    ASSERT_TRUE(Game().IsInSceneTransition);
    // The restart falls due while the change to MainScene is still under way. It must neither cut
    // that change short nor get lost, so both loads appear, in this order.
    AwayFor(300);
    Frames(30);
    EXPECT_EQ(loaded, (std::vector<std::string>{"MainScene", "TitleScene"}));
    EXPECT_EQ(eng.scenes().ActiveSceneName(), "TitleScene");
    EXPECT_FALSE(Game().IsInSceneTransition);
}

TEST_F(GameInstanceTest, ASceneChangeSavesTheRecordsAndEmptiesThePools) {
    int resets = 0;
    // Counted from before startup, so the final 1 also covers the loads in StartGame, which must
    // add no reset of their own.
    GameInstanceHooks::SceneChangeResets.push_back([&] { ++resets; });
    StartGame();
    auto& store = engine::KeyValueStore::Main();
    std::string marker = "scene-change-" + std::to_string(reinterpret_cast<uintptr_t>(this));
    Game().GameSave.UserID = marker;
    auto change = Game().ChangeSceneAsync("BattleScene");
    // Checked before any frame has run, so the save happens inside the call rather than at the end
    // of the change. The marker is searched for within the text, which lets the stored value hold
    // more than the bare ID.
    EXPECT_NE(store.GetString("GameSaveData_UserID").find(marker), std::string::npos);
    Frames(30);
    EXPECT_TRUE(change.IsDone());
    EXPECT_EQ(eng.scenes().ActiveSceneName(), "BattleScene");
    EXPECT_EQ(resets, 1);
}

TEST_F(GameInstanceTest, TheMaintenanceTimeIsAnnouncedOnlyWithinThirtyMinutes) {
    // At an offset of +9 hours, 12:00 local is 03:00 universal, whatever the time zone of the
    // machine.
    DateTime::SetLocalOffsetForTests(engine::TimeSpan(9, 0, 0));
    DateTime now(2026, 12, 27, 12, 0, 0, DateTimeKind::Local);
    struct Case {
        const char* inspectTime;
        std::optional<std::string> warning;
    };
    // A warning needs a lead above 0 and of at most 30 minutes. 03:30Z is 30 minutes ahead and
    // reads 12:30 local, whereas 03:31Z is too far off. Seconds are dropped from the text, so
    // 03:00:30Z reads 12:00. Text that is no date gives no warning.
    const Case cases[] = {
        {"2026-12-27T03:30:00Z", "12:30"},       // 30 minutes ahead, shown in local time
        {"2026-12-27T03:30:00", "12:30"},        // no zone: universal time
        {"2026-12-27T03:31:00Z", std::nullopt},  // 31 minutes
        {"2026-12-27T03:00:30Z", "12:00"},       // half a minute
        {"2026-12-27T03:00:00Z", std::nullopt},  // now
        {"2026-12-27T02:00:00Z", std::nullopt},  // past
        {"soon", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inspectTime);
        EXPECT_EQ(GameInstanceManager::InspectWarningTime(c.inspectTime, now), c.warning);
    }
    // The offset is static, so it is removed before another test can meet it.
    DateTime::SetLocalOffsetForTests(std::nullopt);
    // The comparison is exact: "true" and "True" do not count as maintenance.
    EXPECT_TRUE(GameInstanceManager::IsInspectioning("TRUE"));
    EXPECT_FALSE(GameInstanceManager::IsInspectioning("true"));
    EXPECT_FALSE(GameInstanceManager::IsInspectioning("True"));
}

// The poll against a scripted title-data answer.
class MaintenancePollTest : public GameInstanceTest {
protected:
    // Sets the hooks after the base constructor has cleared them. Each answer is built from the
    // members at the moment of the call, so a test alters the next one by assigning to succeed or
    // data between polls.
    void SetUp() override {
        GameInstanceHooks::GetTitleData = [this](const std::vector<std::string>& keys) {
            ++calls;
            askedKeys = keys;
            auto call = std::make_shared<TitleDataCall>();
            // Finished before it is returned, so the poll finds its answer ready.
            call->Finish(succeed, data);
            return call;
        };
        GameInstanceHooks::IsTester = [this] { return tester; };
        StartGame();
    }
    // One second is 60 frames, so 29 seconds run 1,740 Steps.
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }

    int calls = 0;
    std::vector<std::string> askedKeys;
    bool succeed = true;
    bool tester = false;
    std::optional<std::map<std::string, std::string>> data;
};

TEST_F(MaintenancePollTest, OnePollRunsHoweverOftenItIsStartedAndReadsEveryThirtySeconds) {
    data = std::map<std::string, std::string>{{"GameInspectioning", "FALSE"}};
    Game().StartCheckInspect();
    Game().StartCheckInspect();
    Game().StartCheckInspect();
    // The first start asks at once, without waiting for a frame; the other two find a poll running
    // and add no call.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(askedKeys, (std::vector<std::string>{"GameInspectTime", "GameInspectioning"}));
    Seconds(29);
    EXPECT_EQ(calls, 1);
    Seconds(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(MaintenancePollTest, AnAnswerWithoutDataOrAFailureWaitsForTheNextPoll) {
    data.reset();
    Game().StartCheckInspect();
    Seconds(10);
    EXPECT_EQ(calls, 1);  // not one a frame
    Seconds(21);
    EXPECT_EQ(calls, 2);
    // The second poll came at about 30 seconds, so the failure first meets the third, due at about
    // 60. The checks at 41 and 62 seconds lie on either side of it.
    succeed = false;
    Seconds(10);
    EXPECT_EQ(calls, 2);
    Seconds(21);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(Game().IsCheckingInspect());
}

TEST_F(MaintenancePollTest, MaintenanceQuitsExceptForTesters) {
    data = std::map<std::string, std::string>{{"GameInspectioning", "TRUE"}};
    // A tester is let through, but the poll goes on and asks IsTester again, so clearing the flag
    // makes the next answer, within 31 seconds, quit the game and end the poll.
    tester = true;
    Game().StartCheckInspect();
    Frames(3);
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_TRUE(Game().IsCheckingInspect());
    tester = false;
    Seconds(31);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_FALSE(Game().IsCheckingInspect());
}
