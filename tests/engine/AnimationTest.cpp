/*
 * Steps the fixture's clock frame by frame and checks where animators, skeletons, tweens and
 * particle effects stand after a known number of frames. Expected values come from frames / 60,
 * multiplied by the component's speed or time scale. The skeleton tests share a fixture that
 * writes each event and completion into a trace with its frame number, so order and timing are
 * checked together. The other tests read the component's state directly.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

// The fixture's clock steps 1/60 s a frame.
using AnimationTest = EngineTest;

TEST_F(AnimationTest, AnimatorNormalisedTimeFollowsSpeedAndRestartsOnEnable) {
    auto o = GameObject::Create("o");
    auto* animator = o->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Open", 0.5f, false}, {"Idle", 1, true}};
    animator->SetController(controller);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Open");
    // 15 frames are 0.25 s, half of the 0.5 s state. Time is normalised by the state's length, so
    // 1 means one full pass.
    Frames(15);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1, 1e-4f);
    Frames(6);  // keeps growing past the end
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1);

    animator->SetEnabled(false);
    Frames(5);
    animator->SetEnabled(true);  // starts over from the default state
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);

    animator->speed = 2;
    // At speed 2, 15 frames advance 0.5 s, half of the 1 s Idle state.
    ASSERT_TRUE(animator->Play("Idle"));
    Frames(15);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    LogCapture log;
    // An unknown state logs an error and leaves the current one playing.
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

namespace {
class SkeletonTest : public EngineTest {
protected:
    SkeletonTest() {
        auto data = std::make_shared<SkeletonData>();
        // The events are listed out of time order on purpose: the expected traces have start, hit,
        // end, so firing must follow the times and not the list.
        data->animations = {{"attack", 0.51f, {{"hit", 0.26f, {}}, {"start", 0, {}}, {"end", 0.51f, {}}}}, {"idle", 1, {}}};
        object = GameObject::Create("figure");
        skeleton = object->AddComponent<Skeleton>();
        skeleton->data = data;
        skeleton->onEvent.AddListener([this](TrackEntry&, const SkeletonEvent& e) { Add(e.name); });
        skeleton->onComplete.AddListener([this](TrackEntry& t) { Add("complete " + t.Name()); });
    }
    // The frame number is stored with the name, as in "hit@16", so an event that fires a frame
    // early or late fails the comparison.
    void Add(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::FrameCount())); }
    GameObjectPtr object;
    Skeleton* skeleton;
    std::vector<std::string> trace;
};
}  // namespace

TEST_F(SkeletonTest, EventsFireOnceAtTheirTimesThenCompletion) {
    skeleton->SetAnimation(0, "attack", false);
    Frames(60);
    // Frame n ends at n/60 s: 0.26 s is passed in frame 16, the end (0.51 s) reached in frame 31.
    EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "hit@16", "end@31", "complete attack@31"}));
    EXPECT_TRUE(skeleton->GetCurrent(0)->IsComplete());
}

TEST_F(SkeletonTest, LoopingRepeatsEventsEachPassAndTimeScaleStretchesThem) {
    skeleton->timeScale = 0.5f;
    skeleton->SetAnimation(0, "attack", true);
    Frames(130);  // at half speed frame n ends at n/120 s of the figure's time: two passes of 0.51 s and the third begun
    // The second pass starts at 0.51 s, so its hit falls at 0.77 s, or 92.4 frames at 120 a
    // second, and is seen in frame 93. When a pass ends, its end event and completion come before
    // the next pass's start, all in the same frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "hit@32", "end@62", "complete attack@62", "start@62",
                                               "hit@93", "end@123", "complete attack@123", "start@123"}));
    trace.clear();
    skeleton->timeScale = 0;  // frozen
    Frames(60);
    EXPECT_TRUE(trace.empty());
}

TEST_F(SkeletonTest, ReplacingTheAnimationFromAnEventStopsTheOldOne) {
    auto entry = skeleton->SetAnimation(0, "attack", false);
    // This listener sits on the entry, the trace's on the skeleton. Replacing the animation here
    // must keep the hit from reaching the skeleton's listener and drop the rest of the old entry,
    // so neither hit, end nor completion is traced.
    entry->onEvent.AddListener([this](TrackEntry&, const SkeletonEvent& e) {
        if (e.name == "hit") skeleton->SetAnimation(0, "idle", true);
    });
    Frames(40);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@1"}));  // the entry's own listener ran first
    EXPECT_EQ(skeleton->GetCurrent(0)->Name(), "idle");
    LogCapture log;
    // An animation missing from the data gives a null entry and one error.
    EXPECT_EQ(skeleton->SetAnimation(1, "fly", false), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AnimationTest, TweensEndExactlyOnTheirTargetAndTellOnce) {
    auto o = GameObject::Create("o");
    auto* move = o->AddComponent<TweenPosition>();
    move->from = {0.1f, 0.2f, 0};
    move->to = {7.3f, -1.9f, 0};
    move->duration = 0.35f;
    move->ease = Tween::Ease::EaseInOut;
    int finished = 0;
    move->onFinished.AddListener([&] { ++finished; });
    Frames(10);
    EXPECT_TRUE(move->IsPlaying());
    // The tween takes 21 frames of the 30 run by now. The comparison below is exact, so the last
    // step must set the target itself and not an interpolated value close to it.
    Frames(20);
    EXPECT_EQ(o->transform().localPosition, (Vector3{7.3f, -1.9f, 0}));
    EXPECT_FALSE(move->IsPlaying());
    EXPECT_EQ(finished, 1);
    // Restart applies the starting value at once, with no frame needed.
    move->Restart();
    EXPECT_EQ(o->transform().localPosition, (Vector3{0.1f, 0.2f, 0}));

    // Unscaled tweens run while the game is paused; scaled ones wait.
    auto* group = o->AddComponent<CanvasGroup>();
    auto* fade = o->AddComponent<TweenAlpha>();
    fade->ignoreTimeScale = true;
    fade->duration = 0.1f;
    auto* grow = o->AddComponent<TweenScale>();
    grow->to = {2, 2, 2};
    Time::SetTimeScale(0);
    // The fade needs 6 frames of unscaled time, so 10 finish it, while no scaled time passes for
    // the scale tween.
    Frames(10);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(o->transform().localScale, Vector3::One());
}

TEST_F(AnimationTest, ParticleEffectPlaysForItsDuration) {
    auto o = GameObject::Create("fx");
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->duration = 0.5f;
    EXPECT_TRUE(fx->IsPlaying());
    // 30 frames add up to the 0.5 s duration; the 31st puts the clock past it whatever the
    // rounding.
    Frames(31);
    EXPECT_FALSE(fx->IsPlaying());
}
