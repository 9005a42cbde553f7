/*
 * These tests run a ResourceManager component against a temporary assets folder and templates
 * registered in code, so no shipped asset is read. Two kinds of call are covered: ResourceLoad,
 * which returns a shared resource and remembers it by path, and LoadPrefab, which puts a copy of a
 * template under a given parent. Templates carry a Marker whose version number tells which
 * registration a copy came from. That is how the tests see whether an answer came from the cache
 * or from a new read.
 */
#include "framework/ResourceManager.h"

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempFolder.h"

using engine::GameObject;
using engine::Resources;
using engine::Template;

namespace {
struct Marker : engine::Component {
    int version = 0;
};
struct Unused : engine::Component {};

// Gives the root a position, scale and rotation that differ from the defaults, so a copy that kept
// the template's own placement would show up in the placement test. Registering the same path
// again replaces what a later read finds.
void RegisterMarker(const std::string& path, int version) {
    Resources::RegisterTemplate(path, [version](GameObject& root) {
        root.transform().localPosition = {5, 6, 7};
        root.transform().localScale = {3, 3, 3};
        root.transform().localRotation = 45;
        root.AddComponent<Marker>()->version = version;
    });
}

class ResourceManagerTest : public EngineTest {
protected:
    ResourceManagerTest() {
        // The folder is set before the component is created. The assets member already exists
        // here, because members are built before the constructor body runs.
        Resources::SetAssetsFolder(assets.Path().string());
        holder = GameObject::Create("ResourceManager");
        resources = holder->AddComponent<ResourceManager>();
    }
    ~ResourceManagerTest() override { Resources::SetAssetsFolder("assets"); }

    TempFolder assets;
    engine::GameObjectPtr holder;
    ResourceManager* resources = nullptr;
};
}  // namespace

TEST_F(ResourceManagerTest, CreationSetsTheInstance) { EXPECT_EQ(ResourceManager::Instance.Get(), resources); }

TEST_F(ResourceManagerTest, TemplateIsReadOnceThenServedFromTheCache) {
    RegisterMarker("Prefab/Test/Cached", 1);
    auto first = resources->ResourceLoad<Template>("Prefab/Test/Cached");
    ASSERT_TRUE(first);
    RegisterMarker("Prefab/Test/Cached", 2);  // a second read would see this one
    EXPECT_EQ(resources->ResourceLoad<Template>("Prefab/Test/Cached"), first);
    auto* marker = resources->LoadPrefab<Marker>("Prefab/Test/Cached", holder.get());
    ASSERT_NE(marker, nullptr);
    // Version 1 shows that LoadPrefab by path takes its template from the same cache that
    // ResourceLoad filled.
    EXPECT_EQ(marker->version, 1);
    EXPECT_EQ(resources->CachedCount(), 1u);
}

TEST_F(ResourceManagerTest, MissingPathIsLookedUpAgainEachTime) {
    engine::LogCapture log;
    EXPECT_FALSE(resources->ResourceLoad<Template>("Prefab/Test/Later"));
    EXPECT_EQ(resources->LoadPrefab("Prefab/Test/Later", holder.get()), nullptr);
    // A failed lookup leaves no entry behind, which is why the registration that follows is found.
    EXPECT_EQ(resources->CachedCount(), 0u);
    RegisterMarker("Prefab/Test/Later", 3);
    EXPECT_TRUE(resources->ResourceLoad<Template>("Prefab/Test/Later"));
    EXPECT_FALSE(resources->ResourceLoad<Template>(""));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // the copy asked for a template that was not there
}

TEST_F(ResourceManagerTest, CopyUnderAScaledParentSitsAtItsOriginWithUnitScaleAndNoRotation) {
    RegisterMarker("Prefab/Test/Placed", 1);
    auto parent = GameObject::Create("Parent");
    parent->transform().localPosition = {10, -4, 0};
    parent->transform().localScale = {2, 2, 2};
    parent->transform().localRotation = 30;
    auto copy = resources->LoadPrefab("Prefab/Test/Placed", parent.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), parent.get());
    EXPECT_EQ(copy->transform().localPosition, engine::Vector3{});
    EXPECT_EQ(copy->transform().localScale, engine::Vector3::One());
    EXPECT_EQ(copy->transform().localRotation, 0.0f);
    // With a zero local position, the parent's scale of 2 and rotation of 30 have nothing to act
    // on, so the copy's world position is the parent's own.
    EXPECT_EQ(copy->transform().Position(), (engine::Vector3{10, -4, 0}));
    EXPECT_EQ(copy->transform().LossyScale(), (engine::Vector3{2, 2, 2}));
}

TEST_F(ResourceManagerTest, TemplateInHandGivesACopyOrItsComponent) {
    RegisterMarker("Prefab/Test/InHand", 4);
    auto obj = Resources::Load("Prefab/Test/InHand");
    auto parent = GameObject::Create("Parent");
    auto* marker = resources->LoadPrefab<Marker>(obj, parent.get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->version, 4);
    EXPECT_EQ(resources->LoadPrefab<Unused>(obj, parent.get()), nullptr);
    // The request for Unused returned null, yet its copy was still made and stays under the
    // parent, beside the Marker copy.
    EXPECT_EQ(parent->Children().size(), 2u);
    EXPECT_EQ(resources->LoadPrefab(std::shared_ptr<const Template>(), parent.get()), nullptr);
}

TEST_F(ResourceManagerTest, CacheIsKeyedByPathAlone) {
    assets.Write("Resources/Texts/Notes.txt", "hello");
    auto text = resources->ResourceLoad<TextAsset>("Texts/Notes");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hello");
    RegisterMarker("Texts/Notes", 1);
    // The path now has a template too, but the cached entry is a TextAsset, so the request gives
    // null instead of reading again.
    EXPECT_FALSE(resources->ResourceLoad<Template>("Texts/Notes"));  // answered by the cached text
}
