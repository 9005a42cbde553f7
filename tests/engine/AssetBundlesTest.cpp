/*
 * Runs the bundle download and loading against temporary folders, one serving as the content
 * source and one as the cache. Initialize reads the manifest and copies its bundles into the
 * cache, checking a hash where one is given; later loads read only the cached copy. Asynchronous
 * results arrive a frame after the request, so the tests step one frame before reading them.
 * Refusals are checked through both the return value and the logged error.
 */
#include <string>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "engine/Application.h"
#include "engine/AssetBundles.h"

using namespace engine;

namespace {
class AssetBundlesTest : public EngineTest {
protected:
    AssetBundlesTest() {
        AssetBundles::SetContentBase("file://" + (content / ""));
        AssetBundles::SetCacheFolder(cache / "bundles");
        content.Write("GameDatas/gamesetting.csv", "Key,Value\nSlowSpeed,0.3\n");
        content.Write("GameDatas/tables/monster.csv", "ID,Name\n1,Slime\n");
        content.Write("GameDatas/icon.png", "not text");
        content.Write("Cards/card_1.png", "png");
    }
    // The bundle settings are static and would otherwise carry over into the next test.
    ~AssetBundlesTest() override { AssetBundles::Reset(); }
    // Dereferences the result without a check, so the bundle's folder must already exist. The hash
    // is that of the content at the time of the call, so later writes make it stale.
    std::string Hash(const std::string& bundle) { return *AssetBundles::HashFolder(content / bundle); }
    // Takes entries already joined by commas and replaces the previous manifest.
    void Manifest(const std::string& entries) { content.Write("manifest.json", "{\"bundles\":[" + entries + "]}"); }
    std::string Entry(const std::string& name, const std::string& version, const std::string& hash) {
        return "{\"name\":\"" + name + "\",\"version\":\"" + version + "\",\"hash\":\"" + hash + "\"}";
    }
    TempFolder content, cache;
};
}  // namespace

TEST_F(AssetBundlesTest, DownloadCopiesCheckedBundlesAndLoadsReadTheCopy) {
    Manifest(Entry("GameDatas", "3", Hash("GameDatas")) + "," + Entry("Cards", "1", ""));
    auto download = AssetBundles::Initialize();
    // The result is not reported within the call, even for local files, so callers have to wait
    // for a frame.
    EXPECT_FALSE(download->IsDone());
    Frames(1);
    ASSERT_TRUE(download->IsDone());
    EXPECT_TRUE(download->Succeeded());
    EXPECT_EQ(AssetBundles::CachedVersion("GameDatas"), "3");
    EXPECT_TRUE(AssetBundles::IsCached("Cards"));  // an empty hash is not checked

    auto texts = AssetBundles::LoadAllText("GameDatas");
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->size(), 2u);  // the picture is not a text asset
    EXPECT_EQ(texts->at("monster"), "ID,Name\n1,Slime\n");

    auto request = AssetBundles::LoadAssetAsync("GameDatas", "gamesetting");
    auto missing = AssetBundles::LoadAssetAsync("Cards", "card_9");
    EXPECT_FALSE(request->IsDone());
    Frames(1);
    EXPECT_TRUE(request->IsDone() && request->found);
    EXPECT_EQ(request->text, "Key,Value\nSlowSpeed,0.3\n");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->found);
}

TEST_F(AssetBundlesTest, SameVersionIsKeptAndANewOneReplacesIt) {
    Manifest(Entry("Cards", "1", ""));
    ASSERT_TRUE(AssetBundles::Initialize()->Succeeded());
    content.Write("Cards/card_2.png", "png");
    // Returns true although nothing is copied, since the version alone decides whether the cache
    // is current. The new card_2.png is therefore picked up only once the version changes to 2.
    ASSERT_TRUE(AssetBundles::Download({"Cards", "1", ""}));  // cached at that version: not copied again
    EXPECT_FALSE(std::filesystem::exists(AssetBundles::CacheFolder() + "/Cards/card_2.png"));
    ASSERT_TRUE(AssetBundles::Download({"Cards", "2", Hash("Cards")}));
    EXPECT_TRUE(std::filesystem::exists(AssetBundles::CacheFolder() + "/Cards/card_2.png"));
    EXPECT_EQ(AssetBundles::CachedVersion("Cards"), "2");
}

TEST_F(AssetBundlesTest, WrongHashIsRefusedAndTheOldCopyStays) {
    ASSERT_TRUE(AssetBundles::Download({"GameDatas", "1", Hash("GameDatas")}));
    content.Write("GameDatas/gamesetting.csv", "tampered");
    LogCapture log;
    // As long as a real hash, but not the hash of this content.
    std::string stale(64, '0');
    EXPECT_FALSE(AssetBundles::Download({"GameDatas", "2", stale}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "hash"));
    EXPECT_EQ(AssetBundles::CachedVersion("GameDatas"), "1");
    // The text from before the change shows that a refused download leaves the cached files
    // untouched, not just the recorded version.
    EXPECT_EQ(AssetBundles::LoadAllText("GameDatas")->at("gamesetting"), "Key,Value\nSlowSpeed,0.3\n");

    Manifest(Entry("GameDatas", "2", stale) + "," + Entry("Cards", "1", ""));
    auto download = AssetBundles::Initialize();
    Frames(1);
    EXPECT_FALSE(download->Succeeded());
    // Only the refused bundle is listed; Cards, next in the manifest, does not fail with it.
    EXPECT_EQ(download->failed, (std::vector<std::string>{"GameDatas"}));
}

TEST_F(AssetBundlesTest, NamesThatCouldLeaveTheBundleAreRefused) {
    content.Write("secret.txt", "outside");
    ASSERT_TRUE(AssetBundles::Download({"Cards", "1", ""}));
    LogCapture log;
    for (std::string bad : {"..", "../Cards", "Cards/..", "a\\b", ""}) {
        EXPECT_FALSE(AssetBundles::Download({bad, "1", ""})) << bad;
        EXPECT_FALSE(AssetBundles::LoadAllText(bad)) << bad;
    }
    auto request = AssetBundles::LoadAssetAsync("Cards", "../../secret");
    Frames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->found);
    // Five bad names, each refused by Download and by LoadAllText, make 10 errors; the bad asset
    // name adds one.
    EXPECT_EQ(log.Count(LogLevel::Error), 11);
}

TEST_F(AssetBundlesTest, TwoAssetsOfOneNameFailTheWholeList) {
    // Shares its key with gamesetting.csv, since folder and extension are not part of it. The
    // download still succeeds; the clash shows only when the texts are gathered.
    content.Write("GameDatas/more/gamesetting.txt", "again");
    ASSERT_TRUE(AssetBundles::Download({"GameDatas", "1", ""}));
    LogCapture log;
    EXPECT_FALSE(AssetBundles::LoadAllText("GameDatas"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gamesetting"));
}

TEST_F(AssetBundlesTest, HashCoversNamesAndContents) {
    std::string before = Hash("Cards");
    EXPECT_EQ(before.size(), 64u);
    // One byte differs and the length stays the same, so only a hash of the contents can notice.
    // The rename below then changes the name alone.
    content.Write("Cards/card_1.png", "pnh");
    std::string changed = Hash("Cards");
    EXPECT_NE(changed, before);
    std::filesystem::rename(content / "Cards/card_1.png", content / "Cards/card_2.png");
    EXPECT_NE(Hash("Cards"), changed);
    // Known value: one file "a" holding "x" hashes "a", 0, "1", 0, "x".
    content.Write("One/a", "x");
    // Pins the exact byte layout. Changing it would make hashes already written in manifests stop
    // matching.
    EXPECT_EQ(Hash("One"), "87898619c5d0f3bfb6e8917ff8d8477e56456331d07ec0a674183ca9aad95a93");
}

TEST_F(AssetBundlesTest, APictureALoadFindsIsRecordedWithTheBundleItCameFrom) {
    content.Write("Store/chests/Chest_01.png", "png");
    Manifest(Entry("Cards", "1", "") + "," + Entry("Store", "1", ""));
    ASSERT_TRUE(AssetBundles::Initialize()->Succeeded());
    // Downloading a bundle records no picture; a load has to find it first.
    EXPECT_FALSE(AssetBundles::SpriteFile("Chest_01"));
    const auto before = AssetBundles::SpriteRecords();

    auto chest = AssetBundles::LoadAssetAsync("Store", "Chest_01");
    auto absent = AssetBundles::LoadAssetAsync("Store", "Chest_99");
    Frames(1);
    ASSERT_TRUE(chest->found);
    EXPECT_TRUE(chest->text.empty());  // a picture is opened by the presenter, not read here
    EXPECT_FALSE(absent->found);
    EXPECT_EQ(AssetBundles::SpriteBundle("Chest_01"), "Store");
    // The cached copy, in its folder within the bundle, is what the presenter opens.
    EXPECT_EQ(AssetBundles::SpriteFile("Chest_01"), (std::filesystem::path(cache / "bundles") / "Store/chests/Chest_01.png").string());
    EXPECT_GT(AssetBundles::SpriteRecords(), before);
    // A load that finds nothing leaves no record.
    EXPECT_FALSE(AssetBundles::SpriteBundle("Chest_99"));

    // A figure's picture is asked for by bundle and name.
    EXPECT_EQ(AssetBundles::FindPicture("Cards", "card_1"), (std::filesystem::path(cache / "bundles") / "Cards/card_1.png").string());
    EXPECT_FALSE(AssetBundles::FindPicture("Cards", "card_9"));
    EXPECT_FALSE(AssetBundles::FindPicture("Nothing", "card_1"));
    // The picture exists in the cache at that path, so it is the name that gets refused.
    EXPECT_FALSE(AssetBundles::FindPicture("Cards", "../Store/chests/Chest_01"));
}
