// Animation waits, the camera's shakes, the gates and the path hint.
#include <gtest/gtest.h>

#include <optional>

#include "../engine/EngineFixture.h"
#include "FakeUnits.h"
#include "battle/BattleCameraController.h"
#include "battle/BattleGate.h"
#include "battle/BattleHelpWay.h"
#include "battle/BattleHooks.h"
#include "battle/SpineManager.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"

using engine::Vector3;
using engine::Vector3Int;

// ---- skeletal-animation waits ---------------------------------------------------------------

class SpineManagerTest : public EngineTest {
protected:
    // Stepping is done at 60 frames a second, so the lengths given here fix the frame counts in
    // the tests: "attack" lasts 30 frames and "hit" 15. "jump" is left out on purpose of the list,
    // since one test asks for a missing animation.
    SpineManagerTest() {
        spine = engine::GameObject::Create("SpineManager")->AddComponent<SpineManager>();
        auto data = std::make_shared<engine::SkeletonData>();
        data->animations = {{"idle", 1, {}}, {"attack", 0.5f, {}}, {"walk", 0.8f, {}}, {"hit", 0.25f, {}}};
        auto figure = engine::GameObject::Create("Figure");
        skeleton = figure->AddComponent<engine::Skeleton>();
        skeleton->data = data;
    }
    // Gives an empty string both when track 0 has no entry and when its entry carries no
    // animation, so a test can compare names without checking for null.
    std::string Playing() const {
        auto entry = skeleton->GetCurrent(0);
        return entry && entry->animation ? entry->Name() : std::string();
    }
    // Also false when nothing plays at all, so a check for "not looping" means something only
    // beside a check of Playing().
    bool Looping() const { return skeleton->GetCurrent(0) && skeleton->GetCurrent(0)->loop; }
    SpineManager* spine = nullptr;
    engine::Skeleton* skeleton = nullptr;
};

TEST_F(SpineManagerTest, NamesOfMotionsAndStates) {
    EXPECT_EQ(SpineManager::GetAnimationNameWithMainCharacterMotionType(MainCharacterMotionType::Idle1), "idle");
    EXPECT_EQ(SpineManager::GetAnimationNameWithMainCharacterMotionType(MainCharacterMotionType::Idle2), "idle2");
    EXPECT_EQ(SpineManager::GetAnimationNameWithMainCharacterMotionType(MainCharacterMotionType::Win), "win");
    // A value without a name of its own gives an empty string instead of failing.
    EXPECT_EQ(SpineManager::GetAnimationNameWithMainCharacterMotionType(static_cast<MainCharacterMotionType>(9)), "");
    EXPECT_EQ(SpineManager::GetAnimationNameWithActiveType(BattleActiveType::Move), "walk");
    EXPECT_EQ(SpineManager::GetAnimationNameWithActiveType(BattleActiveType::Skill), "skill1");
    // Dead and Born have no animation. The empty name matters to the waits, which then have
    // nothing to play and end at once.
    EXPECT_EQ(SpineManager::GetAnimationNameWithActiveType(BattleActiveType::Dead), "");
    EXPECT_EQ(SpineManager::GetAnimationNameWithActiveType(BattleActiveType::Born), "");
}

TEST_F(SpineManagerTest, AChainPlaysTheFirstOnceThenLoopsTheSecond) {
    // The last argument decides whether the second animation loops; the first plays once in either
    // case.
    auto handle = spine->WaitForAnimation(skeleton, BattleActiveType::Attack, BattleActiveType::Idle, true);
    EXPECT_EQ(Playing(), "attack");
    EXPECT_FALSE(Looping());
    // 29 frames are 0.483 s, just short of the 0.5 s of "attack". The three after them bring it to
    // 0.533 s, past the switch.
    Frames(29);
    EXPECT_EQ(Playing(), "attack");
    Frames(3);
    EXPECT_EQ(Playing(), "idle");
    EXPECT_TRUE(Looping());
    EXPECT_TRUE(handle.IsDone());
    // The name form, a string literal as the second animation.
    spine->WaitForAnimation(skeleton, "hit", "idle", false);
    EXPECT_EQ(Playing(), "hit");
    // 17 frames are 0.283 s, a little over the 0.25 s of "hit".
    Frames(17);
    EXPECT_EQ(Playing(), "idle");
    EXPECT_FALSE(Looping());
}

TEST_F(SpineManagerTest, WaitsEndAtOnceWithoutWaitingOrWithoutAnAnimation) {
    // The two flags are loop and wait, in that order. Without the wait the handle is done before
    // any frame has run.
    auto quick = spine->WaitForAnimation(skeleton, "walk", true, false);
    EXPECT_TRUE(quick.IsDone());  // in the same frame, after the animation was set
    EXPECT_EQ(Playing(), "walk");
    EXPECT_TRUE(Looping());
    // Waiting is asked for here, but the empty name of Dead leaves nothing to wait for, and track
    // 0 keeps the walk set before.
    auto dead = spine->WaitForAnimation(skeleton, BattleActiveType::Dead, false, true);
    EXPECT_TRUE(dead.IsDone());
    EXPECT_EQ(Playing(), "walk");
    engine::LogCapture log;
    auto missing = spine->WaitForAnimation(skeleton, "jump", "idle", true);
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(Playing(), "idle");  // the second is still set
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // With a real animation and the wait flag the handle stays open for the length of "hit", 15
    // frames; 16 are run to be past it.
    auto waited = spine->WaitForAnimation(skeleton, MainCharacterMotionType::Hit, false, true);
    EXPECT_FALSE(waited.IsDone());
    Frames(16);
    EXPECT_TRUE(waited.IsDone());
}

// ---- camera ---------------------------------------------------------------------------------

class CameraShakeTest : public EngineTest {
protected:
    // Both cameras must exist before SetupCameras, which is why it comes last. The main camera
    // stands away from the origin so that a shake ending at zero instead of at the base position
    // would show.
    CameraShakeTest() {
        mainCamera->tag = "MainCamera";
        mainCamera->transform().localPosition = {0.5f, 1, -10};
        mainCamera->AddComponent<engine::Camera>();
        engine::GameObject::Create("EffectCamera", effectPool.get())->AddComponent<engine::Camera>();
        controller = engine::GameObject::Create("BattleManager")->AddComponent<BattleCameraController>();
        controller->SetupCameras();
    }
    engine::GameObjectPtr mainCamera = engine::GameObject::Create("Main Camera");
    engine::GameObjectPtr effectPool = engine::GameObject::Create("EffectPool");
    BattleCameraController* controller = nullptr;
    // Looks the camera up afresh on each call and reads its world position; the child must exist,
    // as the result of Find is not checked.
    Vector3 EffectCamera() { return effectPool->transform().Find("EffectCamera")->Position(); }
};

TEST_F(CameraShakeTest, AHighShakeSwaysBothCamerasAndLeavesThemExactlyAtTheirBase) {
    EXPECT_EQ(controller->BasePosition(), (Vector3{0.5f, 1, -10}));
    controller->Shake(CameraShake::High);
    Frames(5);
    EXPECT_NE(mainCamera->transform().Position(), controller->BasePosition());
    EXPECT_EQ(EffectCamera(), mainCamera->transform().Position());
    // 65 frames have run by now, and the shake is over. The comparisons are exact, so even a small
    // leftover offset would fail them.
    Frames(60);
    EXPECT_EQ(mainCamera->transform().Position(), controller->BasePosition());
    EXPECT_EQ(EffectCamera(), controller->BasePosition());
    EXPECT_FALSE(mainCamera->GetComponent<engine::Animator>()->Enabled());
}

TEST_F(CameraShakeTest, NoShakeLeavesTheCamerasAloneAndASecondShakeRestartsTheFirst) {
    controller->Shake(CameraShake::None);
    // A value outside the known strengths is treated like None: no movement, and the Animator
    // stays off.
    controller->Shake(static_cast<CameraShake>(7));
    Frames(5);
    EXPECT_EQ(mainCamera->transform().Position(), (Vector3{0.5f, 1, -10}));
    EXPECT_FALSE(mainCamera->GetComponent<engine::Animator>()->Enabled());
    controller->Shake(CameraShake::Low);  // 0.2 s
    // The low shake would end at frame 12. Restarted at frame 6 with 0.3 s, or 18 frames, the
    // shaking lasts to frame 24. The checks fall at frame 18, where only the restart can keep it
    // going, and at frame 28, after its end.
    Frames(6);
    controller->Shake(CameraShake::Middle);  // 0.3 s, restarting the animations
    Frames(12);
    EXPECT_TRUE(mainCamera->GetComponent<engine::Animator>()->Enabled());  // the low one alone would have ended
    Frames(10);
    EXPECT_FALSE(mainCamera->GetComponent<engine::Animator>()->Enabled());
    EXPECT_EQ(mainCamera->transform().Position(), controller->BasePosition());
}

// ---- gates ----------------------------------------------------------------------------------

using BattleGateTest = EngineTest;

TEST_F(BattleGateTest, AGateShowsOnItsCellAndStaysShownAfterClosing) {
    auto gate = engine::GameObject::Create("FX_Portal_1");
    auto controller = std::make_shared<engine::AnimatorController>();
    // Half a second of closing is 30 frames; the checks below fall at 20 and 35.
    controller->states.push_back({"Close", 0.5f, false});
    gate->AddComponent<engine::Animator>()->SetController(controller);
    auto* battleGate = gate->AddComponent<BattleGate>();
    // Adding the gate component switches the Animator off at once, before any frame, so nothing
    // plays until the gate is told to close.
    EXPECT_FALSE(gate->GetComponent<engine::Animator>()->Enabled());
    // Hidden and scaled, the gate stands in for one in a used state. Setup has to show it, reset
    // its scale and drop the cell's z of 7 to 0.
    gate->SetActive(false);
    gate->transform().localScale = {2, 2, 2};
    battleGate->Setup({3, -2, 7});
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_EQ(gate->transform().Position(), (Vector3{3, -2, 0}));
    EXPECT_EQ(gate->transform().localScale, Vector3::One());
    auto closing = battleGate->Close();
    Frames(20);
    EXPECT_FALSE(closing.IsDone());
    Frames(15);
    EXPECT_TRUE(closing.IsDone());
    // Closing ends the animation only; hiding the gate is left to the caller.
    EXPECT_TRUE(gate->ActiveSelf());
}

// ---- path hint ------------------------------------------------------------------------------

namespace {
// A path finder that answers a fixed route to the shaman.
class FixedPath : public GridPathFinder {
public:
    // The route is the fixed answer and path the working copy. List_TotalPos hands out path by
    // reference, so a caller may use it up, and the next search still starts from the full route.
    std::vector<Vector3Int> route, path;
    int searches = 0;
    void SetupTile(std::optional<Vector3> target) override {
        EXPECT_FALSE(target);  // the hint always walks to the shaman
        ++searches;
        path = route;
    }
    std::vector<Vector3Int>& List_TotalPos() override { return path; }
};
}  // namespace

class HelpWayTest : public EngineTest {
protected:
    HelpWayTest() {
        // The hook has to be in place before the hint first needs a path finder. Until it is
        // called, finder stays null, which is why the test asserts it after SetupTile.
        BattleHooks::AddPathFinder = [this](engine::GameObject& o) -> GridPathFinder* {
            finder = o.AddComponent<FixedPath>();
            finder->route = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
            return finder;
        };
        hint->AddComponent<engine::ParticleSystem>();
        engine::GameObject::Create("Glow", hint.get());
        way = hint->AddComponent<BattleHelpWay>();
    }
    // The hook captures this fixture, so it must not outlive it and be called by a later test.
    ~HelpWayTest() override { BattleHooks::Reset(); }
    engine::GameObjectPtr hint = engine::GameObject::Create("FX_WayHelp");
    BattleHelpWay* way = nullptr;
    FixedPath* finder = nullptr;
};

TEST_F(HelpWayTest, TheHintWalksThePathToTheShamanAndHidesAtItsEnd) {
    hint->SetActive(false);
    way->SetupTile();  // computed while hidden, as the battle prepares it
    ASSERT_TRUE(finder);
    EXPECT_EQ(way->MovePositions().size(), 3u);
    auto walk = way->GotoGoal({0, 2, 0});
    ASSERT_TRUE(walk);
    EXPECT_TRUE(hint->ActiveSelf());
    // One search came from SetupTile and one from GotoGoal, which searches again rather than
    // trusting the path prepared earlier.
    EXPECT_EQ(finder->searches, 2);
    // A second call while it shows changes nothing.
    EXPECT_FALSE(way->GotoGoal({5, 5, 0}));
    EXPECT_EQ(finder->searches, 2);
    Frames(12);  // 1 unit at 5 a second
    EXPECT_EQ(hint->transform().Position(), (Vector3{0, 1, 0}));
    // A point leaves the list once it is reached, so two of the three remain.
    EXPECT_EQ(way->MovePositions().size(), 2u);
    // From {0, 2, 0} the walk is three steps of one unit, 12 frames each. It ends at frame 36, and
    // 42 have run here.
    Frames(30);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(hint->transform().Position(), (Vector3{1, 0, 0}));
    EXPECT_TRUE(walk->IsDone());
    // Hidden again, the next call starts a new walk.
    auto again = way->GotoGoal({0, 2, 0});
    EXPECT_TRUE(again);
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(HelpWayTest, TheLayerGoesOnTheHintAndItsDirectChildren) {
    // Hangs below "Glow", the hint's only child, and so lies two levels down, where SetupLayer
    // does not reach.
    auto grandchild = engine::GameObject::Create("Spark", hint->Children()[0].get());
    way->SetupLayer(8);
    EXPECT_EQ(hint->layer, 8);
    EXPECT_EQ(hint->Children()[0]->layer, 8);
    EXPECT_EQ(grandchild->layer, 0);
}
