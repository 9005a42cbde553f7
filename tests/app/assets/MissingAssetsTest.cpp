// The missing-name check on a small assets folder of its own, and the shared art start-up sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AssetCheck.h"
#include "engine/Files.h"
#include "framework/ResourceManager.h"
#include "framework/SharedArt.h"

namespace fs = std::filesystem;

namespace {
// Runs MissingAssets on a small assets folder built in the temp directory and compares the lines
// it returns with the names known to be absent. The fixture writes the folder before each of its
// tests and removes it afterwards, so a file one test adds is gone for the next. The SharedArt
// test does not use that folder: it fills a ResourceManager and looks for the pictures in the
// source tree.
class MissingAssetsTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folder; the
    // removal below clears what a killed run with the same id left.
    MissingAssetsTest() : folder(fs::temp_directory_path() / ("brackmoor-missing-" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        Write("bundles/manifest.json", R"({"bundles": [{"name": "Card", "version": 1}, {"name": "BattlePrefab", "version": 1},
                                                       {"name": "BattleEffect", "version": 1}]})");
        Write("bundles/Card/faces/Animal_1.png", "png");
        // Both animals are figures here but only Animal_1 gets a picture, so Animal_2 must be
        // reported for its picture alone, and A_05, absent from this list, for figure and picture.
        Write("bundles/BattlePrefab/Figures.json", R"({"skeletons": {"s": [{"name": "idle", "duration": 1}]},
            "figures": [{"name": "Animal_1", "skeleton": "s"}, {"name": "Animal_2", "skeleton": "s"}]})");
        Write("bundles/BattlePrefab/Animal_1.png", "png");
        Write("bundles/BattleEffect/effects.csv", "kind,name,duration,sound,sound_length,impact,splash_half_width,splash_half_height\n"
                                                 "effect,FX_Hit,0.5,SE_Hit,0.3,,,\n");
        Write("Resources/Star.png", "png");
    }
    ~MissingAssetsTest() override { fs::remove_all(folder); }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((folder / relative).parent_path());
        engine::WriteFile(folder / relative, text);
    }
    // Matches a whole line, not a part of one.
    bool Lists(const std::vector<std::string>& missing, const std::string& line) {
        return std::find(missing.begin(), missing.end(), line) != missing.end();
    }
    fs::path folder;
};
}  // namespace

TEST_F(MissingAssetsTest, ListsEachNameTheAssetsLackAndNothingTheyHold) {
    WantedAssets wanted;
    wanted.bundles = {"Card", "card", "Store"};
    wanted.bundlePictures = {{"Card", "Animal_1"}, {"Card", "Animal_2"}};
    wanted.pictures = {"Star", "Moon"};
    wanted.figures = {"Animal_1", "Animal_2", "A_05"};
    wanted.effects = {"FX_Hit", "FX_Miss"};
    wanted.clips = {"SE_Hit"};
    // With false as the last argument no line is expected for SE_Hit, although the folder holds no
    // such clip; the next test passes true and expects one.
    auto missing = MissingAssets(wanted, folder, false);
    const std::vector<std::string> expected{
        "bundle Store", "bundle card",  // bundle folders are case-sensitive: "card" is not "Card"
        "sprite Card : Animal_2", "sprite Moon", "figure picture Animal_2", "figure A_05", "figure picture A_05",
        "template BattleEffect : FX_Miss"};
    // Sorting both sides leaves the order of the report free, while an extra, absent or repeated
    // line still fails.
    std::vector<std::string> sortedMissing = missing, sortedExpected = expected;
    std::sort(sortedMissing.begin(), sortedMissing.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedMissing, sortedExpected);
}

TEST_F(MissingAssetsTest, ClipsAreCheckedAgainstTheSoundBundleAndTheSoundResources) {
    WantedAssets wanted;
    wanted.clips = {"SE_Hit", "BGM_Title"};
    auto missing = MissingAssets(wanted, folder, true);
    EXPECT_TRUE(Lists(missing, "bundle BattleSound"));
    EXPECT_TRUE(Lists(missing, "clip SE_Hit"));
    Write("bundles/BattleSound/SE_Hit.wav", "wav");
    Write("Resources/Sound/BGM_Title.ogg", "ogg");
    missing = MissingAssets(wanted, folder, true);
    EXPECT_FALSE(Lists(missing, "clip SE_Hit"));
    EXPECT_FALSE(Lists(missing, "clip BGM_Title"));
}

TEST(SharedArt, StartUpSetsEverySharedSpriteToAShippedPicture) {
    ResourceManager art;
    SetSharedArt(art);
    // The stage buttons' icons and stars: before, these were never set and drew as white boxes.
    EXPECT_FALSE(art.StageIcons[StageIconType::Enable].empty());
    EXPECT_NE(art.TailsmanIcons[StageIconType::Enable], art.TailsmanIcons[StageIconType::Disable])
        << "earned and unearned stars look alike";
    const auto names = SharedArtNames();
    // Without a minimum count, an empty list of names would let the loop below pass without
    // checking a picture.
    ASSERT_GT(names.size(), 40u);
    for (const auto& name : names) {
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(fs::is_regular_file(fs::path(BRACKMOOR_SOURCE_DIR) / "assets/Resources" / (name + ".png"))) << name;
    }
}
