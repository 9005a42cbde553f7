// The card-setting card list: the class filter, the four sort orders, the tutorial's order and
// the merge list.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "CardScreenFixture.h"

namespace {

// Feeds small hand-made card lists to the card-setting scroll view and compares the ids it holds
// afterwards, in order. Sort works on the cards passed in, while SortByGrade takes its candidates
// from the cards held in the player model, which the tests fill through Hold. The last test checks
// a single list cell apart from the list.
class CardListTest : public CardScreenTest {
protected:
    CardListTest() { list = engine::GameObject::Create("List")->AddComponent<PopupCardSettingScrollView>(); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const CardData& card : list->CellData()) ids.push_back(card.ID);
        return ids;
    }
    static CardData Card(int id, int level = 1, int pieces = 0) {
        CardData card(id, pieces);
        card.Level = level;
        return card;
    }
    PopupCardSettingScrollView* list = nullptr;
};

}  // namespace

// Tankers 1000001 (Normal, 3 elixir), 1000003 (Rare, 4), 1000004 (Unique); attackers 2000001
// (Normal, 3), 2000003 (Rare); helper 3000001 (Normal); skill 1001.
TEST_F(CardListTest, ClassFiltersAndSortOrdersAreStable) {
    // The input order decides the ties: 2000001 and 1000001 are both level 5, 1001 and 1000004
    // both level 1, and each pair must come out in this order.
    const std::vector<CardData> cards = {Card(2000001, 5), Card(1000003, 2), Card(1000001, 5), Card(1001, 1),
                                         Card(3000001, 9), Card(1000004, 1)};
    // Sort 0 is level down, 1 cost up, 2 grade up and 3 grade down. Class 0 keeps all cards, 1
    // attackers, 2 tankers and 4 skills.
    struct Case {
        const char* what;
        int sort, classIndex;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"level down, ties kept", 0, 0, {3000001, 2000001, 1000001, 1000003, 1001, 1000004}},
        {"tankers only", 0, 2, {1000001, 1000003, 1000004}},
        {"attackers only", 0, 1, {2000001}},
        {"skills only", 0, 4, {1001}},
        {"grade up", 2, 0, {2000001, 1000001, 1001, 3000001, 1000003, 1000004}},
        {"grade down", 3, 0, {1000004, 1000003, 2000001, 1000001, 1001, 3000001}},
    };
    for (const Case& c : cases) {
        list->Sort(c.sort, c.classIndex, cards);
        EXPECT_EQ(Ids(), c.ids) << c.what;
    }
    // Cost up: a 3-elixir card before a 4-elixir one, two 3-elixir cards in input order.
    list->Sort(1, 2, {Card(1000003), Card(1000001), Card(1000002)});
    EXPECT_EQ(Ids(), (std::vector<int>{1000001, 1000002, 1000003}));
    // No such sort choice: the list stays as it was.
    list->Sort(7, 0, cards);
    EXPECT_EQ(Ids(), (std::vector<int>{1000001, 1000002, 1000003}));
}

TEST_F(CardListTest, TheGiftStepPutsAttackersFirstEachByGradeDown) {
    // This step overrides the chosen sort: by level, 1000004 at level 9 would lead, yet both level
    // 1 attackers come before it. Within the rest, 1001 and 1000001 keep their input order.
    model->TutorialStep = TutorialStep::CreateGift;
    list->Sort(0, 0, {Card(1000004, 9), Card(2000001, 1), Card(1001, 5), Card(2000003, 1), Card(1000001, 3)});
    EXPECT_EQ(Ids(), (std::vector<int>{2000003, 2000001, 1000004, 1001, 1000001}));
}

TEST_F(CardListTest, TheMergeListHoldsCardsWithAMergesPiecesMostFirst) {
    // The threshold is read from the settings, so the cases around it hold when the table changes.
    const GameSettingProto& settings = DataManager::GameSettings();
    Hold(1000003, 1, settings.SynthesisRareCount);      // exactly enough
    Hold(2000003, 1, settings.SynthesisRareCount - 1);  // one short
    Hold(2000009, 1, settings.SynthesisRareCount + 5);
    Hold(1000005, 1, 1000);                             // Legend: never
    list->SortByGrade(static_cast<int>(GradeType::Rare));
    EXPECT_EQ(Ids(), (std::vector<int>{2000009, 1000003}));
    list->SortByGrade(static_cast<int>(GradeType::Legend));
    EXPECT_TRUE(Ids().empty());
    // The largest int as the need keeps a Legend card out of the list, even with the 1000 pieces
    // held above.
    EXPECT_EQ(PopupCardSettingScrollView::GetNeedCount(GradeType::Legend), std::numeric_limits<int>::max());
}

TEST_F(CardListTest, ACellShowsItsCardAndItsDetailOnlyWhenSelected) {
    auto cell = engine::Instantiate(engine::Resources::Load(CardTemplates::CARD_SETTING_LIST_CELL));
    auto* content = cell->GetComponent<PopupCardSettingListCell>();
    content->UpdateContent(Card(1000001, 4, 2));
    EXPECT_EQ(content->mCardSlot->Data()->Level, 4);
    EXPECT_TRUE(content->mCardSlot->IsActive());
    content->OnSelectionUpdate(true);
    EXPECT_TRUE(content->mObj_Detail->ActiveSelf());
    content->OnSelectionUpdate(false);
    EXPECT_FALSE(content->mObj_Detail->ActiveSelf());
    // Without a detail object a selection changes nothing.
    content->mObj_Detail.Reset();
    // Nothing is compared here; the call only has to return with the reference empty.
    content->OnSelectionUpdate(true);
}
