// Jumping to an item: the normalised position that centres its line in the view.
#include <string>

#include "ReuseScrollerFixture.h"

TEST_F(ReuseScrollerTest, FocusShowsTheItemInTheMiddleOfTheView) {
    struct Case {
        std::string name;
        Direction direction;
        StartPoint start;
        int perLine, item;
    };
    const Case cases[] = {
        {"vertical from the bottom", Direction::Vertical, StartPoint::BottomLeft, 1, 500},
        {"vertical from the bottom, three per line", Direction::Vertical, StartPoint::BottomLeft, 3, 301},
        {"horizontal from the left", Direction::Horizontal, StartPoint::TopLeft, 2, 250},
    };
    for (const auto& c : cases) {
        ListSetup s;
        s.direction = c.direction;
        s.start = c.start;
        s.perLine = c.perLine;
        // Swaps the sides so the view is 720 long along the scrolling axis in every case, which
        // keeps the expected centre the same.
        if (c.direction == Direction::Horizontal) s.viewSize = {720, 600};
        auto* list = MakeList(s);
        list->SetFocus(c.item);
        ReuseCell* cell = nullptr;
        // Looks among the live cells by data index; finding none would mean the jump did not fill
        // the cells around its target.
        for (auto* live : list->Cells())
            if (live->DataIndex == c.item) cell = live;
        ASSERT_NE(cell, nullptr) << c.name;
        ASSERT_TRUE(cell->gameObject().ActiveSelf()) << c.name;
        auto content = list->ContentRectTransform()->AnchoredPosition();
        // The cell's centre, measured from the view's start edge.
        float centre = c.direction == Direction::Vertical ? cell->Bottom() + 50 + content.y : cell->Left() + 50 + content.x;
        // 360 is the middle of the 720 long view, and the 50 added above is half of a 100 unit
        // cell.
        EXPECT_NEAR(centre, 360, 0.5) << c.name;
    }
}

TEST_F(ReuseScrollerTest, TopStartListCountsFromTheOtherEnd) {
    // The scroll view's vertical position counts from the bottom; a top-start list's owner turns it round.
    ListSetup s;
    auto* list = MakeList(s);
    // GetNormalizedPosition counts from the list's start, here the top, while the scroll view has
    // 0 at the bottom, so the value is subtracted from 1.
    list->SetNormalizedPosition(1 - list->GetNormalizedPosition(400));
    float head = list->ContentRectTransform()->AnchoredPosition().y;
    // Item 400 has its centre 400 * 120 + 50 = 48050 below the content's top, so the content must
    // have moved by about 47690 to leave it 360 below the view's top.
    EXPECT_NEAR(400 * 120 + 50 - head, 360, 0.5);
    ASSERT_NE(CellAt(list, 400), nullptr);
    EXPECT_TRUE(CellAt(list, 400)->gameObject().ActiveSelf());
}

TEST_F(ReuseScrollerTest, FocusOutsideTheDataGoesToAnEnd) {
    ListSetup s;
    s.start = StartPoint::BottomLeft;
    auto* list = MakeList(s);
    // Valid items are 0 to 999, so 1000 is the first one past the end and goes to position 1,
    // while -1 goes to 0.
    list->SetFocus(1000);
    EXPECT_FLOAT_EQ(list->GetScrollRect()->VerticalNormalizedPosition(), 1);
    list->SetFocus(-1);
    EXPECT_FLOAT_EQ(list->GetScrollRect()->VerticalNormalizedPosition(), 0);
    // After the jump from one end to the other, the first cell must hold position 0 again, so the
    // cells were refilled and not just moved.
    EXPECT_EQ(list->Cells().front()->PositionIndex, 0);
}
