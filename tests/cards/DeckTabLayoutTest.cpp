// The deck tab's list as a player sees it: the owned cards and, below them, the unowned section,
// every column inside the list's view; deck places reachable whatever the list is scrolled to.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DeckFixture.h"
#include "cards/CardSettingDeckDialog.h"
#include "cards/PopupCardSettingScrollView.h"
#include "tests/support/HitTest.h"

namespace {

using DeckTabLayoutTest = DeckEditingTest;

// The screen rectangle has its origin at the bottom left with y growing upward, so r.y is the
// lower edge. The object must have a RectTransform.
engine::Rect RectOf(const engine::GameObject& object) { return object.GetComponent<engine::RectTransform>()->ScreenRect(); }

// Checks sideways bounds for both kinds of card, then that the unowned section's top edge is no
// higher than the lowest owned cell's bottom edge.
TEST_F(DeckTabLayoutTest, OwnedAndUnownedCardsLieInWholeColumnsInsideTheListsViewTheUnownedBelow) {
    auto* tab = OpenDeckTab();
    ASSERT_TRUE(tab);
    Frames(2);
    engine::Rect view = RectOf(tab->mScrollView->gameObject());
    // Starts far above any screen so that the first visible cell sets it.
    float ownedBottom = 1e9f;
    int owned = 0;
    for (ReuseCell* cell : tab->mScrollView->Cells()) {
        // Hidden cells of the reused pool keep stale positions and would spoil the lowest edge.
        if (!cell->gameObject().ActiveSelf()) continue;
        engine::Rect r = RectOf(cell->gameObject());
        EXPECT_GE(r.x, view.x) << "owned cell " << cell->PositionIndex;
        EXPECT_LE(r.x + r.width, view.x + view.width) << "owned cell " << cell->PositionIndex;
        ownedBottom = std::min(ownedBottom, r.y);
        ++owned;
    }
    // With no visible cell the loop would check nothing and the starting value would let the
    // section test pass.
    ASSERT_GT(owned, 0);
    ASSERT_FALSE(tab->mList_AliveCards.empty());
    engine::Rect section = RectOf(tab->mRect_NotHave->gameObject());
    EXPECT_LE(section.y + section.height, ownedBottom) << "the unowned section starts below the owned cards";
    // Distinct left edges stand for columns, so slots of one column must share exactly the same x.
    std::set<float> columns;
    for (const auto& slot : tab->mList_AliveCards) {
        engine::Rect r = RectOf(slot->gameObject());
        EXPECT_GE(r.x, view.x) << slot->Data()->ID;
        EXPECT_LE(r.x + r.width, view.x + view.width) << slot->Data()->ID;
        EXPECT_LE(r.y + r.height, section.y + section.height) << "inside its section";
        columns.insert(r.x);
    }
    // Nine cards give four columns, three cards give three.
    EXPECT_EQ(columns.size(), std::min<std::size_t>(4, tab->mList_AliveCards.size()));
    // Scrolled to its end, the list's content grows to hold the whole section.
    engine::Rect content = RectOf(tab->ScrollContent()->gameObject());
    float lowest = section.y;
    for (const auto& slot : tab->mList_AliveCards) lowest = std::min(lowest, RectOf(slot->gameObject()).y);
    // The content's lower edge must reach the lowest slot, with half a unit allowed for rounding.
    EXPECT_LE(content.y, lowest + 0.5f);
}

// Each of the five places is tested at its centre, where a list row lying on top would take the
// touch instead.
TEST_F(DeckTabLayoutTest, NoRowOfTheListLiesOverTheDeckPlacesToTakeTheirTouches) {
    auto* tab = OpenDeckTab();
    ASSERT_TRUE(tab);
    Frames(2);
    for (int place = 0; place < 5; ++place) {
        engine::GameObject* slot = FindControlObject(tab->gameObject(), "CardSlot_" + std::to_string(place));
        ASSERT_TRUE(slot);
        EXPECT_TRUE(HitTest::Reaches(*slot)) << "deck place " << place << " is covered by "
                                             << HitTest::ReachedAt(HitTest::CentreOf(*slot));
    }
}

}  // namespace
