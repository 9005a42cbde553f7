// The synergy tab's slot (members, tier texts, grey-out), the tab's tap, the popup that puts a
// member into the deck and the popup that lists a deck's synergies.
#include <gtest/gtest.h>

#include "DeckFixture.h"
#include "engine/Log.h"

namespace {

// Sample rows: 1 "Grove Guard" (1000001, 3000001; Max HP 5/10/15/20), 2 "Hunting Party"
// (2000001, 2000002; Damage 5/10/15/20 and Attack delay 3/5/8/10). Settings: conditions
// 1/10/20/30, maximum 30.
class SynergyScreensTest : public DeckEditingTest {
protected:
    static const SynergyProto& Row(int id) { return *DataManager::Synergies().Find(id); }
    SynergyListCell* Cell() {
        // The instance is kept in the fixture, so the cell pointer handed out outlives this call;
        // a second call replaces that instance.
        cellObject = engine::Instantiate(engine::Resources::Load(CardTemplates::SYNERGY_LIST_CELL));
        return cellObject->GetComponent<SynergyListCell>();
    }
    // mDisable is one flat list with DISABLE entries for each member, so member 1 begins at index
    // DISABLE. The first entry of the group is read for the whole member: 0 is normal,
    // LOCKED_FACTOR is greyed.
    static float Factor(SynergySlot& slot, int member) { return slot.mDisable[member * SynergySlot::DISABLE]->EffectFactor(); }
    engine::GameObjectPtr cellObject;
};

TEST_F(SynergyScreensTest, TheSlotShowsTheTierOfTheLowestMemberAndTheNextTier) {
    struct Case {
        int levelA, levelB;
        const char* current;
        const char* currentDesc;
        const char* next;
        const char* nextDesc;
    };
    // The lower level picks the tier against 1/10/20/30. With 12 and 15, 12 reaches 10 but not 20,
    // so tier 2 shows and 20 is next; with 1 and 9, tier 1 shows and 10 is next; at 30 no tier is
    // left and both next texts are empty.
    const Case cases[] = {
        {12, 15, "Lv.2", "Damage +10%, Attack delay -5%", "Next: all members Lv.20", "Damage +15%, Attack delay -8%"},
        {1, 9, "Lv.1", "Damage +5%, Attack delay -3%", "Next: all members Lv.10", "Damage +10%, Attack delay -5%"},
        {30, 30, "Lv.4", "Damage +20%, Attack delay -10%", "", ""},
    };
    // One cell serves the three cases, so the last one also proves that the next-tier texts of the
    // case before are cleared.
    auto* cell = Cell();
    for (const Case& c : cases) {
        Hold(D, c.levelA, 0);
        Hold(F, c.levelB, 0);
        cell->UpdateContent(Row(2));
        SynergySlot& slot = *cell->mSynergySlot;
        EXPECT_EQ(slot.mText_Name->text, "Hunting Party");
        EXPECT_EQ(slot.mText_CurrentLevel->text, c.current) << c.levelA << "/" << c.levelB;
        EXPECT_EQ(slot.mText_CurrentDesc->text, c.currentDesc);
        EXPECT_EQ(slot.mText_NextLevel->text, c.next);
        EXPECT_EQ(slot.mText_NextDesc->text, c.nextDesc);
        EXPECT_FALSE(cell->IsLock());
    }
}

TEST_F(SynergyScreensTest, AnUnownedMemberIsGreyedLocksTheCellAndTheTapGivesAToast) {
    model->HasCard.erase(E);
    auto* cell = Cell();
    cell->UpdateContent(Row(1));
    SynergySlot& slot = *cell->mSynergySlot;
    EXPECT_FLOAT_EQ(Factor(slot, 0), 0);
    EXPECT_FLOAT_EQ(Factor(slot, 1), SynergySlot::LOCKED_FACTOR);
    EXPECT_EQ(slot.mCardSlot[1]->Data()->ID, E) << "shown from its row";
    EXPECT_EQ(slot.mText_CurrentLevel->text, "Lv.1");
    EXPECT_FALSE(slot.mCardSlot[2]->gameObject().ActiveSelf()) << "spare places are hidden";
    EXPECT_FLOAT_EQ(Factor(slot, 2), 0);
    EXPECT_TRUE(cell->IsLock());

    auto page = engine::Instantiate(engine::Resources::Load(CardTemplates::MAIN_CARD_SETTING_DIALOG));
    // Index 2 holds the synergy tab; the cast gives null if another dialog sits there, and the
    // assert then ends the test before the pointer is used.
    auto* tab = dynamic_cast<CardSettingSynergyDialog*>(page->GetComponent<MainCardSettingDialog>()->mSettingDeckDialogs[2].Get());
    ASSERT_NE(tab, nullptr);
    tab->OnClickApplySynergy(*cell);
    EXPECT_EQ(ToastText(), "Collect every card of this synergy first.");
    EXPECT_FALSE(registry->PopupSetSynergy()->IsCanvasActive());

    Hold(E, 3, 0);
    // The cell is filled again after the card is gained, and the same tap that gave a toast now
    // opens the popup.
    cell->UpdateContent(Row(1));
    EXPECT_FALSE(cell->IsLock());
    tab->OnClickApplySynergy(*cell);
    EXPECT_TRUE(registry->PopupSetSynergy()->IsCanvasActive());
}

TEST_F(SynergyScreensTest, AMemberWithoutARowIsAnEmptyGreyedPlace) {
    // A copy is changed, because Row returns the table's own entry.
    SynergyProto row = Row(1);
    row.CardIDs = {A, 999999};
    engine::LogCapture log;
    auto* cell = Cell();
    cell->UpdateContent(row);
    EXPECT_FALSE(cell->mSynergySlot->mCardSlot[1]->IsActive());
    EXPECT_FLOAT_EQ(Factor(*cell->mSynergySlot, 1), SynergySlot::LOCKED_FACTOR);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "member 999999"));
}

TEST_F(SynergyScreensTest, PlacingAMemberEditsTheShownDeckAndClosingSendsItWhole) {
    Decks({{0, {A, B, 0, 0, 0}}, {1, {C, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    // The popup edits the team last selected, here deck 1, so C comes up first rather than A.
    save.LastedSelectTeamIndex = 1;
    auto* popup = registry->PopupSetSynergy();
    popup->OpenPopup(Row(2));
    EXPECT_EQ(popup->mDeckCards[0]->Data()->ID, C);
    EXPECT_FALSE(popup->mDeckCards[1]->IsActive());
    EXPECT_FALSE(popup->mChangeCards[2]->gameObject().ActiveSelf());

    // No member is chosen yet, so tapping place 3 gives a toast and leaves the deck alone.
    popup->OnClickDeckCard(3);
    EXPECT_EQ(ToastText(), "Select a card first.");
    popup->OnClickChangeCard(1);
    EXPECT_TRUE(popup->mObj_Selected[1]->ActiveSelf());
    popup->OnClickDeckCard(3);
    EXPECT_EQ(model->Decks[1], (std::vector<int>{C, 0, 0, F, 0}));
    EXPECT_EQ(popup->mDeckCards[3]->Data()->ID, F);
    EXPECT_FALSE(popup->mObj_Selected[1]->ActiveSelf());
    EXPECT_FALSE(popup->mIsSelected);
    // F already lies at place 3, so choosing it again for place 4 is turned down and the deck
    // stays as it was.
    popup->OnClickChangeCard(1);
    popup->OnClickDeckCard(4);
    EXPECT_EQ(ToastText(), "This card is already in the deck.");
    EXPECT_EQ(model->Decks[1], (std::vector<int>{C, 0, 0, F, 0}));

    // The edit has been in the model since the tap; closing sends one UpdateDeck that carries deck
    // 1 with its five places and leaves out the untouched decks.
    popup->OnBackButton();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(recorder->Names("Update"), (std::vector<std::string>{"UpdateDeck"}));
    EXPECT_EQ(recorder->LastBody("UpdateDeck")["deckList"], nlohmann::json({{"1", {C, 0, 0, F, 0}}}));

    popup->OpenPopup(Row(2));
    popup->Close();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(recorder->Names("Update").size(), 1u) << "no change, nothing sent";
}

TEST_F(SynergyScreensTest, TheAppliedSynergiesOfTheVersusEditorAreItsOwnDecks) {
    // Deck 1, the versus deck, holds both members of both synergies: D with F, and A with E. Deck
    // 0, the team last selected, completes neither, so a count of two can come from the versus
    // deck alone.
    Decks({{0, {A, B, 0, 0, 0}}, {1, {D, F, A, E, 0}}, {2, {0, 0, 0, 0, 0}}}, 1);
    save.LastedSelectTeamIndex = 0;
    auto* editor = registry->PopupPVPDeckSetting();
    editor->OpenPopup();
    ASSERT_EQ(editor->mSynergies.size(), 2u);
    EXPECT_TRUE(editor->mImage_ApplySynergies[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(editor->mImage_ApplySynergies[2]->gameObject().ActiveSelf());
    editor->OnClickApplySynergy(1);
    auto* popup = registry->PopupApplySynergy();
    ASSERT_TRUE(popup->IsCanvasActive());
    ASSERT_EQ(popup->mSynergies.size(), 2u) << "the versus deck's synergies, not the deck tab's team";
    EXPECT_TRUE(popup->mImage_ApplySynergies[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(popup->mImage_ApplySynergies[2]->gameObject().ActiveSelf());
    EXPECT_EQ(popup->mSynergySlot->mText_Name->text, "Hunting Party");
    popup->OnClickSynergy(0);
    EXPECT_EQ(popup->mSynergySlot->mText_Name->text, "Grove Guard");
    EXPECT_EQ(popup->mSynergySlot->mText_CurrentDesc->text, "Max HP +5%");
}

}  // namespace
