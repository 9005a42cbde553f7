/*
 * Follows figures as they move in and out of the pool: CreateOrGetShaman hands one out,
 * ReturnToPool takes it back under a name, and Init drops whatever is waiting. The pool is reached
 * through static calls, so its contents would outlast a single test; the fixture therefore calls
 * Init both before and after each one. The figures come from a small catalogue parsed in the
 * fixture's constructor. Tests tell a reused figure from a newly built one by comparing pointers
 * and by reading PooledCount.
 */
#include "units/ShamanManager.h"

#include <gtest/gtest.h>

#include "engine/BundleTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "units/BattleFigures.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class ShamanManagerTest : public ::testing::Test {
protected:
    ShamanManagerTest() {
        engine::Log::SetEchoLevel(99);
        std::string error;
        // Two figure names share one skeleton, so only the name can keep their pools apart.
        auto catalogue = FigureCatalogue::Parse(R"({"skeletons": {"shaman": [{"name": "idle", "duration": 1},
                                                                             {"name": "win", "duration": 1}]},
            "figures": [{"name": "Shaman_Basic_S0", "skeleton": "shaman"}, {"name": "Shaman_Gold_S1", "skeleton": "shaman"}]})",
                                                error);
        EXPECT_TRUE(catalogue) << error;
        RegisterBattleFigures(std::make_shared<const FigureCatalogue>(std::move(*catalogue)));
        ShamanManager::Init();
        anchor = GameObject::Create("Anchor");
        other = GameObject::Create("Other");
    }
    ~ShamanManagerTest() override {
        // Empties the pool while the engine still exists, since the members are destroyed only
        // after this body.
        ShamanManager::Init();
        engine::BundleTemplates::Reset();
    }
    // Gives the name of track 0's motion only while it loops. A one-shot motion reads as an empty
    // string, the same as no skeleton or no entry.
    static std::string Playing(GameObject* figure) {
        auto* skeleton = figure->GetComponentInChildren<engine::Skeleton>(true);
        auto entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
        return entry && entry->loop ? entry->Name() : "";
    }
    // Declared before the object pointers, so it exists when they are created and is destroyed
    // after they are released.
    engine::Engine eng;
    engine::GameObjectPtr anchor, other;
};

TEST_F(ShamanManagerTest, AReturnedFigureComesBackReparentedPlacedShownAndIdling) {
    GameObject* first = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {1, 2, 0}, {2, 2, 1}, anchor.get(), Layer::UI);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), anchor.get());
    EXPECT_EQ(first->transform().localPosition, (Vector3{1, 2, 0}));
    EXPECT_EQ(first->transform().localScale, (Vector3{2, 2, 1}));
    ASSERT_GT(first->transform().ChildCount(), 0);
    EXPECT_EQ(first->transform().GetChild(0)->gameObject().layer, static_cast<int>(Layer::UI));
    EXPECT_EQ(first->layer, 0);  // the figure itself keeps its layer
    EXPECT_EQ(Playing(first), "idle");

    // Leaves a motion that does not loop, so the later "idle" check can pass only if the pool
    // starts the loop again.
    first->GetComponentInChildren<engine::Skeleton>(true)->SetAnimation(0, "win", false);
    ShamanManager::ReturnToPool(first, "Shaman_Basic_S0");
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(ShamanManager::PooledCount(), 1u);

    // Position, scale, parent and layer all differ from the first request, so a value left over
    // from the first use fails a check below.
    GameObject* again = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {0, -1, 0}, {1, 1, 1}, other.get(), Layer::Default);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Parent(), other.get());
    EXPECT_EQ(again->transform().localPosition, (Vector3{0, -1, 0}));
    EXPECT_EQ(again->transform().localScale, (Vector3{1, 1, 1}));
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->transform().GetChild(0)->gameObject().layer, static_cast<int>(Layer::Default));
    EXPECT_EQ(Playing(again), "idle");
    EXPECT_EQ(ShamanManager::PooledCount(), 0u);
}

TEST_F(ShamanManagerTest, AnEmptyQueueBuildsANewFigureAndLeavesOtherNamesAlone) {
    GameObject* gold = ShamanManager::CreateOrGetShaman("Shaman_Gold_S1", {}, {1, 1, 1}, anchor.get(), Layer::UI);
    ShamanManager::ReturnToPool(gold, "Shaman_Gold_S1");
    GameObject* basic = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {}, {1, 1, 1}, anchor.get(), Layer::UI);
    ASSERT_NE(basic, nullptr);
    EXPECT_NE(basic, gold);
    EXPECT_EQ(basic->Name(), "Shaman_Basic_S0");
    // The gold figure is still waiting: the request for the other name neither took it nor dropped
    // it.
    EXPECT_EQ(ShamanManager::PooledCount(), 1u);
    EXPECT_EQ(ShamanManager::CreateOrGetShaman("Shaman_Gold_S1", {}, {1, 1, 1}, anchor.get(), Layer::UI), gold);
}

TEST_F(ShamanManagerTest, ASceneChangeEmptiesThePool) {
    GameObject* first = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {}, {1, 1, 1}, anchor.get(), Layer::UI);
    ShamanManager::ReturnToPool(first, "Shaman_Basic_S0");
    ShamanManager::Init();
    EXPECT_EQ(ShamanManager::PooledCount(), 0u);
    // A pool that still held the first figure would hand it back here.
    EXPECT_NE(ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {}, {1, 1, 1}, anchor.get(), Layer::UI), first);
}

TEST_F(ShamanManagerTest, AnUnknownSkinGivesNoFigureAndSaysSo) {
    engine::LogCapture log;
    EXPECT_EQ(ShamanManager::CreateOrGetShaman("Shaman_Nobody_S9", {}, {1, 1, 1}, anchor.get(), Layer::UI), nullptr);
    bool logged = false;
    // Asks for a line at Error level that also names the requested figure.
    for (auto& line : log.Lines())
        logged = logged || (line.level == engine::LogLevel::Error && line.text.find("Shaman_Nobody_S9") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST_F(ShamanManagerTest, AFigureReturnedTwiceIsHandedOutOnce) {
    GameObject* first = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {}, {1, 1, 1}, anchor.get(), Layer::UI);
    ShamanManager::ReturnToPool(first, "Shaman_Basic_S0");
    // The second return must add nothing: with one entry waiting, the first request below takes it
    // and the second has to build its own.
    ShamanManager::ReturnToPool(first, "Shaman_Basic_S0");
    EXPECT_EQ(ShamanManager::PooledCount(), 1u);
    GameObject* a = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {}, {1, 1, 1}, anchor.get(), Layer::UI);
    GameObject* b = ShamanManager::CreateOrGetShaman("Shaman_Basic_S0", {}, {1, 1, 1}, other.get(), Layer::UI);
    EXPECT_EQ(a, first);
    EXPECT_NE(b, first);
    EXPECT_EQ(a->Parent(), anchor.get());  // not stolen by the second request
}

}  // namespace
