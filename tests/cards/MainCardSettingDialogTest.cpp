// The card page: its tab bar, the next-tab button and the owned-card list of the deck tab.
#include <gtest/gtest.h>

#include "CardScreenFixture.h"
#include "engine/ObjectPath.h"

namespace {

// Builds the card page from its template for each test, without opening it, so that a test can
// hold cards first and then choose the tab to open.
class CardPageTest : public CardScreenTest {
protected:
    CardPageTest() {
        object = engine::Instantiate(engine::Resources::Load(CardTemplates::MAIN_CARD_SETTING_DIALOG));
        page = object->GetComponent<MainCardSettingDialog>();
    }
    // One flag for each tab's dialog, in tab order, so a comparison shows both the open tab and
    // that the others are closed.
    std::vector<bool> TabsShown() const {
        std::vector<bool> shown;
        for (auto& tab : page->mSettingDeckDialogs) shown.push_back(tab->IsCanvasActive());
        return shown;
    }
    engine::GameObjectPtr object;
    // Points into the instantiated object and is valid as long as that object is held.
    MainCardSettingDialog* page = nullptr;
};

}  // namespace

// Opening without an argument shows tab 0, the deck. The button steps 0, 1, 2 and wraps back to 0,
// and the page's index, the tab group and the visible dialog must agree after each press.
TEST_F(CardPageTest, TheNextTabButtonCyclesMergeSynergyDeck) {
    ASSERT_EQ(page->mSettingDeckDialogs.size(), 3u);
    EXPECT_EQ(engine::FindNamed(MainCardSettingDialog::CONTENT_NAME, false)->Parent(), object.get());
    page->Open();
    EXPECT_EQ(TabsShown(), (std::vector<bool>{true, false, false}));
    const int expected[] = {1, 2, 0};
    for (int tab : expected) {
        page->OnChangeTab();
        EXPECT_EQ(page->CurrentIndex(), tab);
        EXPECT_EQ(page->mTabGroup->CurrentIndex(), tab);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(TabsShown()[i], i == tab);
    }
    // Opening on a given tab must also close the one shown before.
    page->Open(2);
    EXPECT_EQ(TabsShown(), (std::vector<bool>{false, false, true}));
    page->Close();
    EXPECT_EQ(TabsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(page->DeckDialog(), page->mSettingDeckDialogs[0].Get());
}

// Cards are held before the page opens, since the list is built on opening. Level 7 sorts ahead of
// level 2, so the first cell is 2000001.
TEST_F(CardPageTest, TheDeckTabListsTheOwnedCardsAndATapOpensTheCardPopup) {
    Hold(1000001, 2, 0);
    Hold(2000001, 7, 0);
    page->Open();
    auto* list = page->GetComponentInChildren<PopupCardSettingScrollView>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->CellData().size(), 2u);
    EXPECT_EQ(list->CellData().front().ID, 2000001) << "the saved sort: level down";
    // The data is there at once, but the cells that show it need a frame.
    Frames(1);
    ASSERT_FALSE(list->Cells().empty());
    dynamic_cast<PopupCardSettingListCell*>(list->Cells().front())->OnClick();
    auto* popup = registry->PopupUpgradeAndInfo();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->ShownCard()->ID, 2000001);
    // Tells the popup that it was opened from the owned list and not from the deck.
    EXPECT_EQ(popup->CurrentSort(), CardUpgradeSort::CardList);
}
