/*
 * Checks how templates are looked up by bundle and name, whether they come from a registered
 * builder or from a source asked on demand. Load answers at once, while LoadAsync hands back a
 * request that completes on the next frame. A miss gives null and one logged error on both paths.
 * The registry is shared by the whole process, so the fixture resets it on both sides of every
 * test.
 */
#include "engine/BundleTemplates.h"

#include "EngineFixture.h"

using namespace engine;

namespace {
class BundleTemplatesTest : public EngineTest {
protected:
    BundleTemplatesTest() { BundleTemplates::Reset(); }
    ~BundleTemplatesTest() override { BundleTemplates::Reset(); }
};
}  // namespace

TEST_F(BundleTemplatesTest, ANamedTemplateArrivesOnTheNextFrameAndAMissingOneIsNullWithOneError) {
    BundleTemplates::Register("Units", "Knight", [](GameObject& root) { GameObject::Create("Sword", &root); });
    // The request must not look finished in the frame that made it, even though the template is
    // already registered.
    auto request = BundleTemplates::LoadAsync("Units", "Knight");
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->asset, nullptr);
    Frames(1);
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(request->asset);
    auto copy = Instantiate(request->asset);
    EXPECT_EQ(copy->Name(), "Knight");
    EXPECT_TRUE(copy->transform().Find("Sword"));

    // Capturing starts after the good load, so the two errors counted below belong to the two
    // misses: the unknown name and the unknown bundle.
    LogCapture log;
    auto missing = BundleTemplates::LoadAsync("Units", "Dragon");
    EXPECT_EQ(BundleTemplates::Load("Nowhere", "Knight"), nullptr);
    Frames(1);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->asset, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Dragon'"));
}

TEST_F(BundleTemplatesTest, ASourceIsAskedOncePerNameAndRefusesWhatItDoesNotKnow) {
    int asked = 0;
    // The source captures a local by reference, so it must not be called once this test body has
    // ended.
    BundleTemplates::RegisterSource("Effects", [&](const std::string& name) -> std::shared_ptr<const Template> {
        ++asked;
        if (name != "FX_Hit") return nullptr;
        return std::make_shared<const Template>(name, nullptr);
    });
    auto first = BundleTemplates::Load("Effects", "FX_Hit");
    auto second = BundleTemplates::Load("Effects", "FX_Hit");
    EXPECT_TRUE(first);
    // Equal pointers mean both callers share one template; the second load never reaches the
    // source.
    EXPECT_EQ(first, second);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(BundleTemplates::MadeCount(), 1u);
    LogCapture log;
    EXPECT_EQ(BundleTemplates::Load("Effects", "FX_None"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
