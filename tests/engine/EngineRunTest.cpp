// The frame loop on the fixed clock with a presenter that asks for real-time pacing (a scripted
// run in a window), and in a window on a wall clock: fixed steps as real time owes them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
class PacedPresenter : public engine::Presenter {
public:
    bool RealTime() const override { return true; }
    void PollInput(engine::Engine&) override {
        ++polls;
        if (onPoll) onPoll();
    }
    void Present(engine::Engine&) override {
        ++draws;
        if (onPresent) onPresent();
    }
    int polls = 0, draws = 0;
    std::function<void()> onPresent, onPoll;
};

// A wall clock the test moves: waiting moves it to the moment waited for.
class TestWallClock : public engine::Clock {
public:
    bool FollowsWallTime() const override { return true; }
    double Now() override { return now; }
    void WaitUntil(double seconds) override { now = std::max(now, seconds); }
    double now = 100;
};

struct PacedRun {
    PacedRun() {
        engine::Log::SetEchoLevel(99);
        auto c = std::make_unique<TestWallClock>();
        auto p = std::make_unique<PacedPresenter>();
        clock = c.get();
        presenter = p.get();
        eng = std::make_unique<engine::Engine>(std::move(c), std::move(p));
    }
    TestWallClock* clock = nullptr;
    PacedPresenter* presenter = nullptr;
    std::unique_ptr<engine::Engine> eng;
};
}  // namespace

TEST(EngineRunTest, AWindowOnTheFixedClockStepsOneFixedStepAFrame) {
    engine::Log::SetEchoLevel(99);
    engine::Engine eng(std::make_unique<engine::FixedClock>(), std::make_unique<PacedPresenter>());
    eng.Run(120);
    EXPECT_EQ(engine::Time::FrameCount(), 120u);
    // Two seconds of game time, as headless: the pacing must not read the fixed clock again.
    EXPECT_NEAR(engine::Time::SinceStart(), 2.0, 1e-6);
}

TEST(EngineRunTest, AWindowOnTheWallClockStepsWholeFixedStepsTheTimeScaleAppliedAsHeadless) {
    PacedRun run;
    engine::Time::SetTimeScale(2);
    run.eng->Run(90);
    EXPECT_EQ(engine::Time::FrameCount(), 90u);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 2.0f / 60);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 1.5, 1e-9);
    EXPECT_NEAR(engine::Time::SinceStart(), 3.0, 1e-9);
    // Real time owed one step at a time: one drawn frame each.
    EXPECT_EQ(run.presenter->draws, 90);
    EXPECT_NEAR(run.clock->now, 101.5, 1e-6);
    engine::Time::SetTimeScale(1);
}

TEST(EngineRunTest, AStalledFrameIsMadeUpByAFewStepsAndTheRestOfTheStallIsLetGo) {
    PacedRun run;
    bool stalled = false;
    run.presenter->onPresent = [&] {
        if (engine::Time::FrameCount() == 10 && !stalled) {
            stalled = true;
            run.clock->now += 1.0;   // a drawn frame that took a second
        }
    };
    run.eng->Run(30);
    EXPECT_EQ(engine::Time::FrameCount(), 30u);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 0.5, 1e-9);   // every step a whole 1/60 s
    // Steps 11-14 ran in one drawn frame, input polled before the first of them only.
    EXPECT_EQ(run.presenter->draws, 30 - (engine::Engine::kMaxStepsPerDraw - 1));
    EXPECT_EQ(run.presenter->polls, run.presenter->draws);
    // After the catch-up the loop is back to one step a drawn frame: the second was let go.
    // 27 drawn frames, the first a step after the start: the last 26 steps past the start and the stall.
    EXPECT_NEAR(run.clock->now, 100 + 1.0 + (30.0 - engine::Engine::kMaxStepsPerDraw) / 60, 1e-6);
}

TEST(EngineRunTest, NoStepRunsWhileTheApplicationIsPausedAndNoneIsOwedAfterIt) {
    PacedRun run;
    run.presenter->onPresent = [] {
        if (engine::Time::FrameCount() == 5) engine::Application::SetPaused(true);
    };
    int pausedPolls = 0;
    run.presenter->onPoll = [&] {
        // Ten seconds in the background, the window's events still read; then restored.
        if (engine::Application::IsPaused() && ++pausedPolls == 600) engine::Application::SetPaused(false);
    };
    run.eng->Run(20);
    EXPECT_EQ(pausedPolls, 600);
    EXPECT_EQ(engine::Time::FrameCount(), 20u);
    // The paused time is owed nothing: one step per drawn frame before and after it.
    EXPECT_EQ(run.presenter->draws, 20);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 20.0 / 60, 1e-9);
}
