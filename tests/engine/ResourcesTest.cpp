/*
 * Exercises template prefabs, text files, file lookup and asset unloading against a temporary
 * assets folder. Templates are registered as builder functions, found by path with Load and turned
 * into objects by Instantiate. The file tests write real files both inside and beside the
 * Resources folder, so a path that climbs out would reach something that exists.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "engine/Button.h"
#include "engine/Resources.h"

using namespace engine;

namespace {
// Records, in Awake, whether its object's children were already built.
struct SeesChildren : Component {
    // Stays at -1 if Awake has not run, which differs from an object woken with 0 children.
    int childrenAtAwake = -1;
    void Awake() override { childrenAtAwake = transform().ChildCount(); }
};

class ResourcesTest : public EngineTest {
protected:
    // The member is built before this body runs, so its path is ready to use.
    ResourcesTest() { Resources::SetAssetsFolder(assets.Path().string()); }
    // The assets folder is a static setting that would outlive the fixture, so it goes back to the
    // default before the temporary folder is destroyed.
    ~ResourcesTest() override { Resources::SetAssetsFolder("assets"); }
    TempFolder assets;
};
}  // namespace

TEST_F(ResourcesTest, InstanceSitsAtTheOriginWithUnitScaleAndWakesWhenWhole) {
    Resources::RegisterTemplate("Prefab/UI/Test/PopupSample", [](GameObject& root) {
        root.transform().localPosition = {5, 6, 7};
        root.transform().localScale = {3, 3, 3};
        root.AddComponent<SeesChildren>();
        auto button = GameObject::Create("Button_Close", &root);
        button->AddComponent<Button>();
    });
    auto parent = GameObject::Create("Canvas");
    parent->transform().localPosition = {100, 100, 0};
    auto t = Resources::Load("Prefab/UI/Test/PopupSample");
    ASSERT_TRUE(t);
    auto popup = Instantiate(t, parent.get());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Name(), "PopupSample");
    EXPECT_EQ(popup->Parent(), parent.get());
    EXPECT_EQ(popup->transform().localPosition, Vector3{});
    EXPECT_EQ(popup->transform().localScale, Vector3::One());
    // The builder adds this component before the button, so a count of 1 shows that Awake waited
    // until the builder had finished.
    EXPECT_EQ(popup->GetComponent<SeesChildren>()->childrenAtAwake, 1);
    EXPECT_TRUE(popup->transform().Find("Button_Close"));
    auto second = Instantiate(t, parent.get());
    EXPECT_NE(second, popup);
    EXPECT_EQ(parent->Children().size(), 2u);
}

TEST_F(ResourcesTest, MissingTemplateIsNullWithAnError) {
    LogCapture log;
    auto t = Resources::Load("Prefab/UI/Nowhere");
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefab/UI/Nowhere"));
    EXPECT_EQ(Instantiate(t), nullptr);
    // One error comes from the failed Load and the second from instantiating null.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(ResourcesTest, TextFilesWithOrWithoutExtensionAndNeverOutsideTheFolder) {
    assets.Write("Resources/StringTables/EN.json", "{\"1\":\"OK\"}");
    assets.Write("secret.txt", "no");
    EXPECT_EQ(Resources::LoadText("StringTables/EN"), "{\"1\":\"OK\"}");
    EXPECT_EQ(Resources::LoadText("StringTables/EN.json"), "{\"1\":\"OK\"}");
    EXPECT_FALSE(Resources::LoadText("StringTables/KR"));
    // Capturing starts after the KR lookup, so the count of 4 below covers just the refused names.
    LogCapture log;
    // In turn a climb out, an absolute path, a climb hidden behind a valid folder, and a
    // backslash.
    for (std::string bad : {"../secret.txt", "/etc/passwd", "StringTables/../../secret", "a\\b"})
        EXPECT_FALSE(Resources::LoadText(bad)) << bad;
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST_F(ResourcesTest, FilesAreFoundByTheirFullNameAndNeverOutsideTheFolder) {
    assets.Write("Resources/UI/Button.png", "png");
    assets.Write("secret.png", "no");
    auto found = Resources::FindFile("UI/Button.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(std::filesystem::path(*found), assets.Path() / "Resources/UI/Button.png");
    // Unlike LoadText, FindFile does not try a missing extension.
    EXPECT_FALSE(Resources::FindFile("UI/Button"));
    EXPECT_FALSE(Resources::FindFile("UI"));  // a folder is no file
    for (std::string bad : {"../secret.png", "UI/../../secret.png", "/etc/passwd", ""})
        EXPECT_FALSE(Resources::FindFile(bad)) << bad;
}

TEST_F(ResourcesTest, UnloadingFinishesOnALaterFrame) {
    auto op = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(op->IsDone());
    Frames(1);
    EXPECT_TRUE(op->IsDone());
}
