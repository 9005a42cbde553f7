// The frame loop on the fixed clock with a presenter that asks for real-time pacing (a scripted
// run in a window).
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
class PacedPresenter : public engine::Presenter {
public:
    bool RealTime() const override { return true; }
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
