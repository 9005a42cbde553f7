// The deck tab of the card page and the versus deck editor against the game's backend in this
// process: slot taps, swaps and swap mode, the owned and unowned lists, and what reaches the
// backend when the player leaves.
#include <gtest/gtest.h>

#include "DeckFixture.h"
#include "engine/Log.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"

namespace {

// Costs of A (3) and C (4) average to 7 / 2 = 3.5, so the empty places stay out of the divisor;
// over all five places it would be 1.4. Team 0 has no card at all and must read a plain 0.
TEST_F(DeckEditingTest, AverageCostOfTheShownDeck) {
    Decks({{0, {0, 0, 0, 0, 0}}, {1, {A, C, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    auto* tab = OpenDeckTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->gameObject().Name(), "BattleDeck");
    EXPECT_EQ(tab->mText_Average->text, "Average Elixir 0");
    tab->mTabGroup_Deck->SelectTab(1);
    EXPECT_EQ(tab->mText_Average->text, "Average Elixir 3.5");
    // Selecting a tab also writes the team into the save, which is where the next opening takes
    // its starting team from.
    EXPECT_EQ(save.LastedSelectTeamIndex, 1);
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{A, C, 0, 0, 0}));
}

// A tap on a filled place opens its detail panel, and the next tap decides what happens: the same
// place closes it, another card swaps with it, an empty place receives the card. The deck starts
// with holes at 1 and 4 so that each of these can be played in turn on one deck.
TEST_F(DeckEditingTest, DetailPanelSwapsClosesAndMovesIntoAnEmptySlot) {
    Decks({{0, {A, 0, C, D, 0}}, {1, {0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    auto* tab = OpenDeckTab();
    tab->OnClickSettingCard(0);
    EXPECT_TRUE(tab->IsDetailOpen(0));
    EXPECT_FALSE(tab->IsWobbling(0));
    EXPECT_TRUE(tab->IsWobbling(2) && tab->IsWobbling(3)) << "the other deck cards wobble as swap targets";
    tab->OnClickSettingCard(0);
    EXPECT_FALSE(tab->IsDetailOpen(0)) << "a second tap only closes the detail";
    EXPECT_FALSE(tab->IsWobbling(2));
    // Opening and closing the panel is no edit, so nothing is marked for saving.
    EXPECT_TRUE(tab->mSetupList.empty());

    tab->OnClickSettingCard(0);
    tab->OnClickSettingCard(2);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{C, 0, A, D, 0}));
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{C, 0, A, D, 0}));
    EXPECT_FALSE(tab->IsDetailOpen(0) || tab->IsDetailOpen(2));
    // One entry, 0, although the swap wrote both place 0 and place 2.
    EXPECT_EQ(tab->mSetupList, (std::vector<int>{0}));

    // D moves from place 3 to the hole at place 1 and leaves 0 behind: {C, 0, A, D, 0} becomes {C,
    // D, A, 0, 0}.
    tab->OnClickSettingCard(3);
    tab->OnClickSettingCard(1);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{C, D, A, 0, 0}));
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{C, D, A, 0, 0}));
    tab->OnClickSettingCard(4);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{C, D, A, 0, 0})) << "an empty slot with no panel open does nothing";

    // The first call opens the panel on place 2, the second empties that place. Six cards are held
    // and C and D stay in the deck, so the owned list has 6 - 2 = 4 entries.
    tab->OnClickSettingCard(2);
    tab->OnClickClearCard(2);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{C, D, 0, 0, 0}));
    EXPECT_EQ(Ids(tab->mScrollView->CellData()).size(), 4u) << "the cleared card is back in the owned list";
}

// Using a card has two paths. With no empty place the tab enters swap mode and waits for a tap on
// the place to give up; with an empty place the card goes straight in. Both must write the model's
// deck before the growth event is raised.
TEST_F(DeckEditingTest, AFullDeckTakesTheCardInSwapModeAndTheGrowthBadgeSeesTheNewDeck) {
    Decks({{0, {A, B, C, D, E}}, {1, {0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    auto* tab = OpenDeckTab();
    // One entry for each growth event, telling whether the deck already held F at that moment. The
    // length therefore checks how often the event came, and the values check that it came after
    // the deck was written.
    std::vector<bool> deckHeldCardAtEvent;
    EventManager::registerEventProcessor(&tab->gameObject(), GAME_EVENT::UPDATE_GROW_QUEST, 0,
                                         [&](const EventPtr&) {
                                             const auto& deck = model->Decks[0];
                                             deckHeldCardAtEvent.push_back(std::find(deck.begin(), deck.end(), F) != deck.end());
                                         });
    // The owned list leaves out what the shown deck holds, so with A to E placed F alone remains.
    ASSERT_EQ(Ids(tab->mScrollView->CellData()), (std::vector<int>{F}));
    // Swap mode empties the list, stops its scrolling and hides the collection info, while the
    // deck itself is still untouched.
    tab->SetUseCard(model->HasCard[F]);
    EXPECT_TRUE(tab->mIsSelect);
    EXPECT_TRUE(tab->mScrollView->CellData().empty());
    EXPECT_FALSE(tab->mScrollView->GetScrollRect()->Enabled());
    EXPECT_FALSE(tab->mObj_CollectionInfo->ActiveSelf());
    EXPECT_TRUE(deckHeldCardAtEvent.empty()) << "nothing is placed yet";

    // Cancelling must undo all of swap mode's changes to the screen and leave no team marked as
    // edited.
    tab->OnClickInitChangeCard();
    EXPECT_FALSE(tab->mIsSelect);
    EXPECT_EQ(Ids(tab->mScrollView->CellData()), (std::vector<int>{F}));
    EXPECT_TRUE(tab->mScrollView->GetScrollRect()->Enabled());
    EXPECT_TRUE(tab->mSetupList.empty());

    tab->SetUseCard(model->HasCard[F]);
    // In swap mode the tap replaces B at place 1 with F, and B takes F's position in the owned
    // list.
    tab->OnClickSettingCard(1);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{A, F, C, D, E}));
    EXPECT_EQ(Ids(tab->mScrollView->CellData()), (std::vector<int>{B}));
    // A single event for the finished swap; neither entering swap mode nor cancelling it raised
    // one.
    EXPECT_EQ(deckHeldCardAtEvent, (std::vector<bool>{true}));

    Decks({{0, {A, 0, 0, 0, 0}}, {1, {0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    // The decks were replaced while the tab was open, so the team is selected again to make the
    // tab take up the new deck before a card is used.
    tab->OnValueChangedTeamIndex(0);
    tab->SetUseCard(model->HasCard[F]);
    EXPECT_EQ(model->Decks[0], (std::vector<int>{A, F, 0, 0, 0})) << "the first empty place";
    EXPECT_EQ(deckHeldCardAtEvent, (std::vector<bool>{true, true}));
}

// Sorting by cost puts the cards of cost 3 first in id order, and C last because it costs 4,
// although its id is lower than D's.
TEST_F(DeckEditingTest, ListsKeepIdOrderForTiesAndTheClassFilterLeavesTheUnownedSectionWhole) {
    Decks({{0, {0, 0, 0, 0, 0}}, {1, {0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    Hold(1001, 1, 0);   // a skill card of cost 3
    auto* tab = OpenDeckTab();
    // The sort handler reads the chosen entry from the button, so the index is set before the
    // click is made.
    tab->mButtonSort->CurrentIndex = static_cast<int>(CardSettingSort::Elixir);
    tab->OnClickSort();
    EXPECT_EQ(Ids(tab->mScrollView->CellData()), (std::vector<int>{1001, A, B, D, F, E, C}));
    EXPECT_EQ(save.LastedSelectCardSettingSort, CardSettingSort::Elixir);
    Frames(1);
    const auto& children = tab->ScrollContent()->gameObject().Children();
    ASSERT_FALSE(children.empty());
    EXPECT_NE(children.front()->GetComponent<PopupCardSettingListCell>(), nullptr) << "the lobby tutorial reads cells first";
    EXPECT_EQ(children.back()->Name(), "Rect_NotHave");
    // Taken while no class filter is on, as the measure for the filtered and the rebuilt section
    // below.
    const std::size_t unowned = tab->mList_AliveCards.size();
    EXPECT_GT(unowned, 0u);
    for (const auto& slot : tab->mList_AliveCards) EXPECT_EQ(model->HasCard.count(slot->Data()->ID), 0u);

    // This filter leaves the skill card alone in the owned list, while the unowned section keeps
    // its full count.
    tab->mButtonSortImage->CurrentIndex = 4;
    tab->OnClickSort();
    EXPECT_EQ(Ids(tab->mScrollView->CellData()), (std::vector<int>{1001}));
    EXPECT_EQ(tab->mList_AliveCards.size(), unowned);

    // A card come to be owned leaves the unowned section at the next rebuild; its pooled slot
    // waits under its id.
    const int next = tab->mList_AliveCards.front()->Data()->ID;
    Hold(next, 1, 0);
    // Back to the unfiltered list; the same click rebuilds both sections.
    tab->mButtonSortImage->CurrentIndex = 0;
    tab->OnClickSort();
    EXPECT_EQ(tab->mList_AliveCards.size(), unowned - 1);
    EXPECT_EQ(tab->mDic_NotHaveCards[next].size(), 1u);
}

// Two teams are edited in one visit, and leaving must bundle them into one call. The fixture
// starts teams 1 and 2 empty, so each used card lands in place 0 of the team shown at that time.
TEST_F(DeckEditingTest, LeavingThePageSendsOneSaveWithEveryEditedTeam) {
    auto* tab = OpenDeckTab();
    auto* dialog = page->GetComponent<MainCardSettingDialog>();
    tab->mTabGroup_Deck->SelectTab(1);
    tab->SetUseCard(model->HasCard[C]);
    tab->mTabGroup_Deck->SelectTab(2);
    tab->SetUseCard(model->HasCard[D]);
    EXPECT_TRUE(dialog->IsChangeDeck());
    dialog->UpdateDeckList();
    // The save runs on over later frames, so its calls and the stored decks are read after it has
    // ended.
    ASSERT_TRUE(Saved());
    EXPECT_EQ(recorder->Names("Update"), (std::vector<std::string>{"UpdateDeck"}));
    const auto body = recorder->LastBody("UpdateDeck");
    EXPECT_EQ(body["deckList"]["1"], nlohmann::json({C, 0, 0, 0, 0}));
    EXPECT_EQ(body["deckList"]["2"], nlohmann::json({D, 0, 0, 0, 0}));
    // Team 0 was not edited and stays out of the body.
    EXPECT_FALSE(body["deckList"].contains("0"));
    EXPECT_EQ(StoredDecks()["2"], nlohmann::json({D, 0, 0, 0, 0}));

    // The accepted save has become the new point of comparison, so closing now finds no difference
    // to send.
    EXPECT_FALSE(dialog->IsChangeDeck());
    dialog->Close();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(recorder->Names("Update").size(), 1u) << "leaving again without edits sends nothing";
}

// The tab edits the model at once and the backend judges later. On a refusal the edited deck stays
// visible behind the popup, and closing the popup brings back the last accepted deck, {A, B}.
TEST_F(DeckEditingTest, ARefusedSaveShowsOnePopupAndTheTabShowsTheAcceptedDeckAgain) {
    auto* tab = OpenDeckTab();
    // The backend no longer holds card C; the model still does.
    nlohmann::json cards = StoredCards();
    cards.erase(std::to_string(C));
    Server("TestSetUserData", {{"key", "CardData"}, {"value", cards.dump()}});
    tab->SetUseCard(model->HasCard[C]);
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{A, B, C, 0, 0}));
    page->GetComponent<MainCardSettingDialog>()->Close();
    ASSERT_TRUE(Until([this] { return globalPopup->IsCanvasActive(); }));
    EXPECT_EQ(model->Decks[0], (std::vector<int>{A, B, C, 0, 0})) << "restored only once the popup is closed";
    globalPopup->OnYesButton();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(model->Decks[0], (std::vector<int>{A, B, 0, 0, 0}));
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{A, B, 0, 0, 0}));
    // C is still held in the model, so once out of the deck it returns to the owned list; all
    // levels are equal, which leaves id order.
    EXPECT_EQ(Ids(tab->mScrollView->CellData()), (std::vector<int>{C, D, F, E}));
    EXPECT_FALSE(globalPopup->IsCanvasActive());
    // Neither the refusal nor the restoring sends the deck a second time.
    EXPECT_EQ(recorder->Names("UpdateDeck").size(), 1u);
}

// A card to open is looked for among the owned list and the deck. Dropping F empties the list, so
// C can be found through the deck alone and 999999 nowhere.
TEST_F(DeckEditingTest, ACardToOpenThatIsNowhereOpensNothing) {
    Decks({{0, {A, B, C, D, E}}, {1, {0, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 0);
    model->HasCard.erase(F);
    auto* tab = OpenDeckTab();
    ASSERT_TRUE(tab->mScrollView->CellData().empty()) << "every owned card is in the deck";
    engine::LogCapture log;
    tab->ImmediatelyGotoUpgradeInfo(999999);
    EXPECT_FALSE(registry->PopupUpgradeAndInfo()->IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nothing opens"));

    tab->ImmediatelyGotoUpgradeInfo(C);
    ASSERT_TRUE(registry->PopupUpgradeAndInfo()->IsOpen());
    // The popup opens over the deck's cards, since that is where C was found.
    EXPECT_EQ(registry->PopupUpgradeAndInfo()->CurrentSort(), CardUpgradeSort::BattleDeck);
    EXPECT_EQ(registry->PopupUpgradeAndInfo()->ShownCard()->ID, C);
}

// The fixture has teams 0 to 2. A saved 7 falls back to team 0 and the save is corrected too, so
// the next opening starts from a valid team.
TEST_F(DeckEditingTest, ASavedTeamThePlayerLacksShowsTeamZero) {
    save.LastedSelectTeamIndex = 7;
    // Capture starts before the tab opens, because the warning is logged during opening.
    engine::LogCapture log;
    auto* tab = OpenDeckTab();
    EXPECT_EQ(SlotIds(*tab), (std::vector<int>{A, B, 0, 0, 0}));
    EXPECT_EQ(save.LastedSelectTeamIndex, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no team 7"));
}

// Opens the versus editor and keeps the result of the latest opening. The tests go on using the
// popup from the first call after later ones, so they rely on the registry handing out the same
// popup.
class PvpDeckTest : public DeckEditingTest {
protected:
    PopupPVPDeckSetting* Open() {
        auto* popup = registry->PopupPVPDeckSetting();
        closed = popup->OpenPopup();
        Frames(1);
        return popup;
    }
    // Replaced at each opening; its IsDone turns true once that opening has been closed and saved.
    PopupPVPDeckSetting::Result closed;
};

// Three visits to one popup: no change, a changed team without card edits, and both a changed team
// and an edited deck. Each must send just the calls its changes need.
TEST_F(PvpDeckTest, OnlyWhatChangedGoesOutWhenTheEditorCloses) {
    Decks({{0, {A, B, 0, 0, 0}}, {1, {C, 0, 0, 0, 0}}, {2, {0, 0, 0, 0, 0}}}, 1);
    auto* popup = Open();
    EXPECT_EQ(SlotIds(*popup), (std::vector<int>{C, 0, 0, 0, 0}));
    EXPECT_EQ(popup->mTabGroup_Deck->CurrentIndex(), 1);
    popup->Close();
    ASSERT_TRUE(Saved());
    EXPECT_TRUE(closed->IsDone);
    EXPECT_TRUE(recorder->Names("Update").empty()) << "opening and closing sends nothing";

    Open();
    popup->mTabGroup_Deck->SelectTab(0);
    EXPECT_EQ(model->PvPDeckIndex, 0) << "the shown team is the versus deck at once";
    // Going to team 0 and back still sends one index update, carrying 1, the team shown at
    // closing. No place was edited, so no deck goes with it.
    popup->mTabGroup_Deck->SelectTab(1);
    popup->Close();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(recorder->Names("Update"), (std::vector<std::string>{"UpdatePVPDeckIndex"}));
    EXPECT_EQ(recorder->LastBody("UpdatePVPDeckIndex")["pvpDeck"], 1);

    // Names searches every recorded call, so the earlier visits' calls are cleared first.
    recorder->sent.clear();
    Open();
    popup->mTabGroup_Deck->SelectTab(2);
    popup->SetUseCard(model->HasCard[D]);
    popup->OnBackButton();
    ASSERT_TRUE(Saved());
    EXPECT_FALSE(popup->IsCanvasActive());
    // The deck goes out before the index that selects it.
    EXPECT_EQ(recorder->Names("Update"), (std::vector<std::string>{"UpdateDeck", "UpdatePVPDeckIndex"}));
    EXPECT_EQ(StoredDecks()["2"], nlohmann::json({D, 0, 0, 0, 0}));
    EXPECT_EQ(StoredNumber("PVPDeck", false), 2);
}

}  // namespace
