// The level-up notice over the sample stat and shaman-upgrade tables (level rows: hp 1000 + 50 per
// level above 1, two battle upgrades; shaman-upgrade rows 1..4 add 50, 100, 150, 200).
#include <memory>

#include "battle_screens/PopupLevelUp.h"
#include "tests/battle_screens/BattlePopupFixture.h"

namespace {

class LevelUpTest : public BattlePopupTest {
protected:
    LevelUpTest() {
        RegisterLevelUpTemplate();
        popup = registry->PopupLevelUp();
    }
    // `skins` characters with a skin each, the heart upgrade at `heart`.
    void Shaman(int skins, int heart) {
        model->HasSkin.clear();
        for (int i = 0; i < skins; ++i) model->HasSkin[i + 1][0] = true;
        model->ShamanUpgradeData.Heart = heart;
    }
    PopupLevelUp* popup = nullptr;
};

TEST_F(LevelUpTest, ComparesTheLevelHeldBeforeWithTheNewOne) {
    struct Case {
        const char* name;
        int before, after, skins, heart;
        const char *beforeLevel, *afterLevel, *beforeHp, *afterHp;
    };
    const Case cases[] = {
        {"one level, no upgrade bonus", 4, 5, 1, 0, "Lv.4", "Lv.5", "1150", "1200"},
        // One skin and heart level 2 take row 2 on both sides.
        {"one skin, heart 2", 4, 5, 1, 2, "Lv.4", "Lv.5", "1250", "1300"},
        // A second skin moves both sides to row 3: one formula for either level.
        {"two skins, heart 2", 4, 5, 2, 2, "Lv.4", "Lv.5", "1300", "1350"},
        // Two levels at once: the level held before, not the one below the new level.
        {"two levels at once", 3, 5, 1, 0, "Lv.3", "Lv.5", "1100", "1200"},
        // No stat row for the level before: the after values on both sides.
        {"no row before", 0, 5, 1, 0, "Lv.5", "Lv.5", "1200", "1200"},
    };
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->Level = c.after;
        Shaman(c.skins, c.heart);
        auto result = popup->OpenPopup(c.before);
        EXPECT_EQ(TextOf(popup, "Text_BeforeLevel"), c.beforeLevel);
        EXPECT_EQ(TextOf(popup, "Text_AfterLevel"), c.afterLevel);
        EXPECT_EQ(TextOf(popup, "Text_BeforeHp"), c.beforeHp);
        EXPECT_EQ(TextOf(popup, "Text_AfterHp"), c.afterHp);
        EXPECT_EQ(TextOf(popup, "Text_BeforeUpgrade"), "2");
        EXPECT_EQ(TextOf(popup, "Text_AfterUpgrade"), "2");
        popup->Close();
        EXPECT_TRUE(result->IsDone);
    }
}

TEST_F(LevelUpTest, TheBackKeyAndTheButtonCloseItAndReleaseTheOpener) {
    model->Level = 5;
    auto result = popup->OpenPopup(4);
    EXPECT_TRUE(Shown(popup, "Obj_Effects_0"));
    Frames(2);
    Back();
    EXPECT_TRUE(result->IsDone);
    EXPECT_FALSE(popup->IsCanvasActive());
    EXPECT_FALSE(Shown(popup, "Obj_Effects_0")) << "the effects are hidden on close";

    result = popup->OpenPopup();
    EXPECT_EQ(TextOf(popup, "Text_BeforeLevel"), "Lv.4") << "without the level held: the one below";
    Frames(2);
    ASSERT_TRUE(Tap("PopupLevelUp/Button_Close"));
    EXPECT_TRUE(result->IsDone);
}

}  // namespace
