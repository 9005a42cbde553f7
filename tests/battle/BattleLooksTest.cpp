// Each map family's board look, and the chapter material that chapter 2 wears over chapter 1's.
#include <gtest/gtest.h>

#include "BattleFlowFixture.h"
#include "battle/BattleEffectCatalogue.h"
#include "battle/BattleLooks.h"
#include "engine/Files.h"
#include "engine/Tilemap.h"

namespace {
// The shipped effect catalogue (the fixture has no bundle cache), which holds the chapter material.
void InstallShippedEffects() {
    auto text = engine::ReadFile(std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/BattleEffect/effects.csv");
    ASSERT_TRUE(text.has_value());
    std::vector<std::string> errors;
    BattleEffectCatalogue::Install(BattleEffectCatalogue::Parse(*text, "effects.csv", errors));
}

engine::Color PathColour() {
    engine::GameObject* way = engine::GameObject::Find("Way");
    return way && way->GetComponent<engine::Tilemap>() ? way->GetComponent<engine::Tilemap>()->color : engine::Color::Clear();
}
}  // namespace

TEST(BattleLooks, EachFamilyHasItsOwnBackdropAndPathTintAndTheMaterialMakesChapterTwos) {
    EXPECT_EQ(BattleLooks::Backdrop("Cemetery", false), "Cemetery");
    EXPECT_EQ(BattleLooks::Backdrop("Cemetery", true), "CoolCemetery");
    EXPECT_EQ(BattleLooks::Backdrop("Dungeon_Cemetery", true), "CoolDungeon_Cemetery");
    EXPECT_EQ(BattleLooks::Backdrop("", true), "");
    std::vector<engine::Color> tints;
    for (const char* backdrop : {"Cemetery", "CoolCemetery", "Desert", "SnowDesert", "Jewel", "Volcano", "Versus", "Endless",
                                 "Dungeon_Desert", "CoolDungeon_Cemetery"}) {
        engine::Color tint = BattleLooks::PathTint(backdrop);
        EXPECT_NE(tint, engine::Color::White()) << backdrop;
        for (const auto& other : tints) EXPECT_NE(tint, other) << backdrop << " looks like another family";
        tints.push_back(tint);
    }
}

// Starts the stage and answers the backdrop asked for (the fixture has no cached pictures, so the
// load names it in its miss) and the path's colour.
class BattleLooksFlowTest : public BattleFlowTest {
protected:
    bool StartsWithLook(int stageId, const std::string& backdrop) {
        InstallShippedEffects();
        engine::LogCapture logged;
        const StageProto* row = DataManager::AllStages().Find(stageId);
        if (!row) return false;
        h->Start(std::make_shared<StageBattleInfo>(*row));
        if (!h->RunUntil([&] { return h->Playing(); }, 600)) return false;
        EXPECT_TRUE(logged.Contains(engine::LogLevel::Warning, "Could not found TileMap : " + backdrop)) << backdrop;
        EXPECT_EQ(PathColour(), BattleLooks::PathTint(backdrop));
        return true;
    }
};

TEST_F(BattleLooksFlowTest, AChapterOneStageShowsTheCemeteryLook) {
    ASSERT_EQ(DataManager::AllStages().Find(1001)->Chapter, Chapter::Cemetery);
    EXPECT_TRUE(StartsWithLook(1001, "Cemetery"));
}

TEST_F(BattleLooksFlowTest, AChapterTwoStageWearsTheChapterMaterialsBackdropAndPathTint) {
    // Before, chapter 2 loaded the material and still drew chapter 1's backdrop and path.
    ASSERT_EQ(DataManager::AllStages().Find(1026)->Chapter, Chapter::CoolCemetery);
    EXPECT_TRUE(StartsWithLook(1026, "CoolCemetery"));
}
