// Where the list puts its cells, how big it makes its content, and which positions it fills.
#include <string>

#include "ReuseScrollerFixture.h"

using engine::Vector2;

namespace {
struct CornerCase {
    std::string name;
    StartPoint start;
    ContentPadding padding;
    int position;
    Vector2 corner;  // where the cell's corner at the start point lies
};

// Picks the two edges that face the start point, so one expected value fits all four starts. The
// signs follow the axes: cells counted from the right have negative x, and cells counted from the
// top have negative y.
Vector2 StartCorner(ReuseCell* c, StartPoint p) {
    bool left = p == StartPoint::TopLeft || p == StartPoint::BottomLeft;
    bool top = p == StartPoint::TopLeft || p == StartPoint::TopRight;
    return {left ? c->Left() : c->Right(), top ? c->Top() : c->Bottom()};
}
}  // namespace

TEST_F(ReuseScrollerTest, CellCornersFollowTheStartPointAndPaddings) {
    // Four columns of 200 with 20 between them. The side padding is the left one only for a top-left
    // start; the top padding is the gap at the start edge for every corner.
    const CornerCase cases[] = {
        {"top-left, line 1 slot 1", StartPoint::TopLeft, {}, 5, {220, -220}},
        {"top-left with paddings", StartPoint::TopLeft, {10, 30, 7, 9}, 5, {230, -227}},
        {"bottom-left takes the right and top paddings", StartPoint::BottomLeft, {10, 30, 7, 9}, 0, {30, 7}},
        {"bottom-left, line 2 slot 3", StartPoint::BottomLeft, {}, 11, {660, 440}},
        {"top-right counts leftwards", StartPoint::TopRight, {10, 30, 7, 9}, 1, {-250, -7}},
        {"bottom-right", StartPoint::BottomRight, {}, 6, {-440, 220}},
    };
    // The offset across is the side padding plus slot * 220, and the offset along is the top
    // padding plus line * 220. Position 5 with paddings gives 10 + 220 = 230 and -(7 + 220) =
    // -227. Position 1 from the top right takes the right padding instead, giving -(30 + 220) =
    // -250.
    for (const auto& c : cases) {
        ListSetup s;
        s.start = c.start;
        s.perLine = 4;
        s.cellSize = {200, 200};
        s.padding = c.padding;
        s.viewSize = {900, 1000};
        s.items = 40;
        auto* list = MakeList(s);
        ReuseCell* cell = CellAt(list, c.position);
        // The assertion has to come before StartCorner, which dereferences the cell.
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(StartCorner(cell, c.start), c.corner) << c.name;
        // Equal anchors pin the content to a point instead of stretching it with its parent, so
        // its sizeDelta is its real size.
        EXPECT_EQ(list->ContentRectTransform()->anchorMin, list->ContentRectTransform()->anchorMax) << c.name;
    }
}

// The line count is positions divided by perLine, rounded up, where positions are items plus
// blanks. Ten items in lines of 4 make 3 lines, so the content is 3 * 200 + 2 * 20 = 640 long and
// 860 across. There is one gap fewer than there are lines.
TEST_F(ReuseScrollerTest, ContentIsSizedForAllLinesWithSpacingAndPaddings) {
    struct Case {
        std::string name;
        Direction direction;
        int perLine, items, blank;
        ContentPadding padding;
        Vector2 size;
    };
    // The paddings {1, 2, 3, 4} add 1 + 2 = 3 to the width and 3 + 4 = 7 to the height in both
    // directions. A list without lines keeps its full width of 860 but has no length beyond the
    // padding. With no items and 3 blanks in lines of 2, two lines still count, hence 420.
    const Case cases[] = {
        {"10 items in lines of 4", Direction::Vertical, 4, 10, 0, {}, {4 * 200 + 3 * 20, 3 * 200 + 2 * 20}},
        {"one column", Direction::Vertical, 1, 3, 0, {1, 2, 3, 4}, {200 + 3, 3 * 200 + 2 * 20 + 7}},
        {"blank positions count", Direction::Vertical, 2, 3, 3, {}, {420, 3 * 200 + 2 * 20}},
        {"empty: only the paddings", Direction::Vertical, 4, 0, 0, {1, 2, 3, 4}, {860 + 3, 7}},
        {"empty with blanks: their lines", Direction::Vertical, 2, 0, 3, {}, {420, 420}},
        {"horizontal rows", Direction::Horizontal, 3, 7, 0, {1, 2, 3, 4}, {3 * 200 + 2 * 20 + 3, 3 * 200 + 2 * 20 + 7}},
    };
    for (const auto& c : cases) {
        ListSetup s;
        s.direction = c.direction;
        s.perLine = c.perLine;
        s.items = c.items;
        s.blankPositions = c.blank;
        s.padding = c.padding;
        s.cellSize = {200, 200};
        auto* list = MakeList(s);
        list->ReloadData(false, false);  // an empty list is only sized by a reload
        EXPECT_EQ(list->ContentRectTransform()->sizeDelta, c.size) << c.name;
        // Blank positions add to the size, but without items they get no cells either.
        if (c.items == 0) {
            EXPECT_TRUE(list->Cells().empty()) << c.name;
        }
    }
}

// Lines are filled up as a whole: 10 items in lines of 4 need 3 lines, which makes 12 cells. The
// third line starts at 440, inside the view of 500, so its two spare cells exist but stay
// inactive.
TEST_F(ReuseScrollerTest, PositionsPastTheDataAreHiddenCells) {
    ListSetup s;
    s.perLine = 4;
    s.cellSize = {200, 200};
    s.viewSize = {900, 500};
    s.items = 10;
    auto* list = MakeList(s);
    ASSERT_EQ(list->Cells().size(), 12u);
    for (int position : {10, 11}) {
        ASSERT_NE(CellAt(list, position), nullptr);
        EXPECT_FALSE(CellAt(list, position)->gameObject().ActiveSelf()) << position;
    }
    EXPECT_TRUE(CellAt(list, 9)->gameObject().ActiveSelf());
}

// Position and data index differ by the number of blanks: position 2 shows item 0. A click has to
// report the data index 0, not the position.
TEST_F(ReuseScrollerTest, BlankLeadingPositionsShiftTheItemsAndTheirClicks) {
    ListSetup s;
    s.blankPositions = 2;
    s.items = 5;
    auto* list = MakeList(s);
    EXPECT_FALSE(CellAt(list, 0)->gameObject().ActiveSelf());
    EXPECT_FALSE(CellAt(list, 1)->gameObject().ActiveSelf());
    ReuseCell* first = CellAt(list, 2);
    ASSERT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_EQ(static_cast<NumberCell*>(first)->shown, 0);
    // Starting at -1 keeps a click that never arrives apart from a click on item 0.
    int clicked = -1;
    first->OnCellClick.AddListener([&](int index) { clicked = index; });
    first->InvokeCellClick();
    EXPECT_EQ(clicked, 0);
}

// Cells are 220 apart, so five of them end at 4 * 220 + 200 = 1080, which covers the view of 1000
// at rest.
TEST_F(ReuseScrollerTest, FirstScrollsAppendThenRecycle) {
    ListSetup s;
    s.cellSize = {200, 200};
    s.viewSize = {600, 1000};
    s.items = 100;
    auto* list = MakeList(s);
    ASSERT_EQ(list->Cells().size(), 5u);  // the fifth ends 1080 below the top
    list->GetScrollRect()->ScrollBy({0, 100});
    ASSERT_EQ(list->Cells().size(), 6u);  // 1080 + 20 reaches the view's end at 1100
    EXPECT_EQ(list->Cells().back()->PositionIndex, 5);
    // At 200 the cell at position 0 ends exactly at the view's start and counts as out of view.
    // The number of cells stays at six while the range moves from 0-5 to 1-6, although position 6
    // starts at 1320 and the view ends at 1200.
    list->GetScrollRect()->ScrollBy({0, 100});
    ASSERT_EQ(list->Cells().size(), 6u);
    EXPECT_EQ(list->Cells().front()->PositionIndex, 1);
    EXPECT_EQ(list->Cells().back()->PositionIndex, 6);
}

TEST_F(ReuseScrollerTest, SelectionFollowsThePredicateOnRefresh) {
    ListSetup s;
    s.items = 20;
    auto* list = MakeList(s);
    int chosen = 3;
    // The predicate captures chosen by reference, so a later assignment changes its answers. The
    // cells keep their old state until UpdateSelection asks again.
    list->IsSelectedFunc = [&](const int& item) { return item == chosen; };
    list->UpdateSelection();
    EXPECT_TRUE(static_cast<NumberCell*>(CellAt(list, 3))->selected);
    chosen = 4;
    // Clearing the fill counts here means that the checks below see only fills made after the
    // first selection.
    binds.clear();
    list->UpdateSelection();
    EXPECT_FALSE(static_cast<NumberCell*>(CellAt(list, 3))->selected);
    EXPECT_TRUE(static_cast<NumberCell*>(CellAt(list, 4))->selected);
    EXPECT_TRUE(binds.empty());  // a selection refresh does not refill
    // Refilling the content, unlike refreshing the selection, does bind the items again: item 0 is
    // counted exactly once.
    list->UpdateCellsContent(true, false);
    EXPECT_EQ(binds[0], 1);
}

// A reload that resets the cells keeps the scroll offset. The new cells therefore start at
// position 0 and have to reach past the offset of 1200 to the view's end at 1920, instead of
// covering only the visible part.
TEST_F(ReuseScrollerTest, ResetReloadRebuildsFromTheFirstPosition) {
    ListSetup s;
    s.items = 200;
    auto* list = MakeList(s);
    list->GetScrollRect()->ScrollBy({0, 1200});  // ten lines down
    list->ReloadData(true, true);
    Frames(1);  // the old cells are freed
    auto cells = list->Cells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front()->PositionIndex, 0);
    EXPECT_FLOAT_EQ(list->ContentRectTransform()->AnchoredPosition().y, 1200);
    EXPECT_GE(-cells.back()->Bottom(), 1200 + 720);  // every line down to the view's end
    // An equal count shows that none of the old cells is still a child of the content once the
    // frame has passed.
    EXPECT_EQ(list->ContentRectTransform()->gameObject().Children().size(), cells.size());
}

// Replacing the data while scrolled to 1200 would leave the view far past three items, so the
// offset has to return to 0 and position 0 has to show the first new value.
TEST_F(ReuseScrollerTest, NewDataGoesBackToTheStart) {
    ListSetup s;
    s.items = 200;
    auto* list = MakeList(s);
    list->GetScrollRect()->ScrollBy({0, 1200});
    list->SetCellData({7, 8, 9});
    EXPECT_FLOAT_EQ(list->ContentRectTransform()->AnchoredPosition().y, 0);
    EXPECT_EQ(static_cast<NumberCell*>(CellAt(list, 0))->shown, 7);
    // Position 3 may have no cell at all or a hidden one; both are accepted, and the first operand
    // guards the dereference.
    EXPECT_FALSE(CellAt(list, 3) && CellAt(list, 3)->gameObject().ActiveSelf());
}
