// The skin stats popup: one point per skin beyond the first on every upgrade value, and each
// owned skin's buff times its owned colours.
#include <gtest/gtest.h>

#include "cards/CardStandIns.h"
#include "cards/PopupSkinStats.h"
#include "tests/lobby/StageSelectFixture.h"

namespace {

class PopupSkinStatsTest : public StageSelectTest {
protected:
    PopupSkinStatsTest() {
        RegisterCardTemplates();
        popup = registry->PopupSkinStats();
    }
    std::string Line(int skinId, const std::string& amount) {
        const CharacterSkinProto* row = DataManager::CharacterSkins().Find(skinId);
        return StringTable::GetString(StringConstants::SkinBuffName(row->SkinBuffType)) + " + " + amount + "%\n";
    }
    PopupSkinStats* popup = nullptr;
};

TEST_F(PopupSkinStatsTest, OneSkinGivesNothingAndEachOwnedSkinItsBuffPerColour) {
    ASSERT_TRUE(popup);
    model->HasSkin = {{1, {{1, true}}}};
    popup->OpenPopup();
    EXPECT_EQ(TextOf(popup, "ApplyStats_Heart"), "+ 0");
    EXPECT_EQ(TextOf(popup, "ApplyStats_Helper"), "+ 0%");
    EXPECT_EQ(TextOf(popup, "Text_ColorStats"), Line(1, "0")) << "the basic skin's NONE buff still has its line";
    popup->Close();

    // Skin 999 has no row: it counts as owned but has no line.
    model->HasSkin = {{1, {{1, true}}}, {2, {{1, false}, {2, false}, {3, false}}}, {999, {{1, false}}}};
    auto result = popup->OpenPopup();
    EXPECT_EQ(TextOf(popup, "ApplyStats_Heart"), "+ 2");
    EXPECT_EQ(TextOf(popup, "ApplyStats_Attacker"), "+ 2%");
    EXPECT_EQ(TextOf(popup, "Text_ColorStats"), Line(1, "0") + Line(2, "15"));
    popup->Close();
    EXPECT_TRUE(result->IsDone);
}

}  // namespace
