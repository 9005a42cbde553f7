// The profile's skin tab over the sample skins (basic, gold, frost, ember; a hidden row dropped):
// the owned count, cells greyed when not owned and marked when worn, a toast for a skin not
// owned, and the colour popup after which the mark moves and the profile wears the new figure.
#include <gtest/gtest.h>

#include "cards/PopupSelectSkinColor.h"
#include "cards/PopupSkinStats.h"
#include "cards/UserProfileSkinDialog.h"
#include "tests/cards/ProfileFixture.h"

using nlohmann::json;

namespace {

// Opens a whole profile through the shared fixture, switches it to its second tab and acts on that
// tab's cells and buttons as a player would. The constructor seeds the owned skins and turns each
// figure on/off event into one character of a log, so a test can compare the order of switches as
// a string. Frames must be stepped after a click or a close before the outcome is read, because
// popups and replies take effect over later frames. Each test closes the profile at its end.
class UserProfileSkinDialogTest : public ProfileTest {
protected:
    // The map goes from skin to owned colours, and the flag of a colour says whether it is worn.
    // Only skin 1 in colour 1 starts as worn.
    UserProfileSkinDialogTest() {
        // Frost (3) owned in colours 1 and 2; a skin without a row (999) counts as owned.
        model->HasSkin = {{1, {{1, true}}}, {3, {{1, false}, {2, false}}}, {999, {{1, false}}}};
        EventManager::registerEventProcessor(nullptr, GAME_EVENT::PROFILE_SHAMAN_ON_OFF, EventManager::EVENT_AVERAGE_PRIORITY,
                                             [this](const EventPtr& e) {
                                                 auto* record = dynamic_cast<const Event_CommonEventArg*>(e.get());
                                                 // The pointer form of any_cast gives null for
                                                 // another type instead of throwing, so an event
                                                 // without a bool is logged as "-".
                                                 const bool* on = record ? std::any_cast<bool>(&record->arg2) : nullptr;
                                                 figureSwitches += on && *on ? "+" : "-";
                                             });
    }
    // The tab list is read only after the popup has opened. The result is null when there are
    // fewer than two tabs or the second is of another type.
    UserProfileSkinDialog* OpenSkinTab() {
        profile->OpenPopup();
        profile->OnValueChangedTab(1);
        Frames(1);
        return profile->mDialogs.size() < 2 ? nullptr : dynamic_cast<UserProfileSkinDialog*>(profile->mDialogs[1].Get());
    }
    // Searches the cells the scroll view holds now and gives null when none shows the skin.
    static CharacterSkinListCell* Cell(UserProfileSkinDialog* tab, int skinId) {
        for (ReuseCell* cell : tab->mScrollView->Cells())
            if (auto* skin = dynamic_cast<CharacterSkinListCell*>(cell); skin && skin->ProtoData().ID == skinId) return skin;
        return nullptr;
    }
    static bool Worn(CharacterSkinListCell* cell) { return cell->mObj_Apply && cell->mObj_Apply->ActiveSelf(); }

    std::string figureSwitches;   // "-" off, "+" on, in order
};

TEST_F(UserProfileSkinDialogTest, CellsAreGreyedWhenNotOwnedAndMarkedWhenWorn) {
    auto* tab = OpenSkinTab();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsCanvasActive());
    EXPECT_FALSE(profile->mDialogs[0]->IsCanvasActive()) << "the other tab closes";
    const int rows = static_cast<int>(DataManager::CharacterSkins().size());
    // The 3 counts skins, not colours: 1, 3 and 999. Frost's two colours add one.
    EXPECT_EQ(TextOf(tab, "Text_HasSkin"), "3 / " + std::to_string(rows));
    EXPECT_EQ(tab->mScrollView->CellData().size(), static_cast<std::size_t>(rows)) << "the row-less skin is not listed";
    struct Case {
        int skin;
        float grey;
        bool worn;
    };
    // Skins 2 and 4 are absent from the owned map, hence 0.9. Skin 3 is owned with both flags
    // false, so it is neither grey nor marked.
    for (Case c : {Case{1, 0.0f, true}, Case{2, 0.9f, false}, Case{3, 0.0f, false}, Case{4, 0.9f, false}}) {
        SCOPED_TRACE(c.skin);
        auto* cell = Cell(tab, c.skin);
        ASSERT_TRUE(cell);
        // Without this check an empty effect list would let the loop below pass without testing
        // anything.
        ASSERT_FALSE(cell->mGrayScales.empty());
        for (auto& effect : cell->mGrayScales) EXPECT_FLOAT_EQ(effect->EffectFactor(), c.grey);
        EXPECT_EQ(Worn(cell), c.worn);
        EXPECT_EQ(cell->mImage_BG->sprite, c.worn ? cell->ProfileApplyBG : cell->ProfileBG);
    }
    profile->Close();
}

TEST_F(UserProfileSkinDialogTest, ASkinNotOwnedOnlyToastsHowToGetIt) {
    auto* tab = OpenSkinTab();
    Cell(tab, 2)->OnClick();
    Frames(2);
    EXPECT_EQ(Toast(), Text(DataManager::CharacterSkins().Find(2)->NoHaveDesc));
    EXPECT_FALSE(registry->PopupSelectSkinColor()->IsCanvasActive());
    EXPECT_EQ(figureSwitches, "");
    profile->Close();
}

TEST_F(UserProfileSkinDialogTest, AfterAWearTheMarkMovesAndTheProfileTakesTheNewFigure) {
    // The reply carries the full ownership map, with its one true flag moved from skin 1 to colour
    // 2 of skin 3.
    backend->responders["ApplySkin"] = [](const json& body) {
        EXPECT_EQ(body["skinId"], 3);
        return json{{"SkinData", {{"1", {{"1", false}}}, {"3", {{"1", false}, {"2", true}}}, {"999", {{"1", false}}}}}};
    };
    auto* tab = OpenSkinTab();
    EXPECT_EQ(FigureName(), "Shaman_Basic_S1");
    Cell(tab, 3)->OnClick();
    Frames(2);
    auto* colours = registry->PopupSelectSkinColor();
    ASSERT_TRUE(colours->IsCanvasActive());
    EXPECT_EQ(figureSwitches, "-");
    EXPECT_FALSE(profile->mObj_CurrentShaman) << "given back while the colour popup previews";
    // The index counts from 0, so 1 is the second colour, matching the S2 figure expected below.
    colours->OnClickColors(1);
    colours->OnClickApply();
    Frames(5);
    colours->Close();
    Frames(3);
    EXPECT_EQ(figureSwitches, "-+");
    EXPECT_EQ(profile->ResourceName(), "Shaman_Frost_S2");
    EXPECT_EQ(FigureName(), "Shaman_Frost_S2");
    EXPECT_TRUE(Worn(Cell(tab, 3)));
    EXPECT_FALSE(Worn(Cell(tab, 1)));
    profile->Close();
    // Every figure taken went back once: the popup's previews and the profile's two.
    EXPECT_EQ(ShamanManager::PooledCount(), 3u);
}

TEST_F(UserProfileSkinDialogTest, TheStatsButtonTurnsTheFigureOffAroundItsPopup) {
    auto* tab = OpenSkinTab();
    tab->OnClickStatInfo();
    Frames(2);
    auto* stats = registry->PopupSkinStats();
    ASSERT_TRUE(stats->IsCanvasActive());
    EXPECT_EQ(figureSwitches, "-");
    EXPECT_EQ(TextOf(stats, "ApplyStats_Heart"), "+ 2");
    stats->Close();
    Frames(3);
    EXPECT_EQ(figureSwitches, "-+");
    // Nothing was applied in between, so the same figure comes back.
    EXPECT_EQ(FigureName(), "Shaman_Basic_S1");
    profile->Close();
}

}  // namespace
