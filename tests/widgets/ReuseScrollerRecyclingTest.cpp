// Scrolling a long list: only the recycled cells live, and every item that comes into view is
// shown by a cell at its place, filled exactly once per pass.
#include <cmath>
#include <set>
#include <string>

#include "ReuseScrollerFixture.h"

using engine::Vector2;

namespace {
// PrintTo makes GoogleTest print the readable name for a parameter instead of its raw bytes. As a
// friend it is found through the argument's type.
struct RecyclingCase {
    std::string name;
    Direction direction;
    StartPoint start;
    int perLine;
    friend void PrintTo(const RecyclingCase& c, std::ostream* os) { *os << c.name; }
};

// The helpers turn each layout into one pair of distances, along the scroll axis and across it,
// both growing away from the start point. The checks can then be written once for vertical,
// horizontal and reversed lists.
class ReuseScrollerRecycling : public ReuseScrollerTest, public ::testing::WithParamInterface<RecyclingCase> {
protected:
    bool VerticalList() const { return GetParam().direction == Direction::Vertical; }
    // Reversed means that the content grows upwards or leftwards, which flips the sign of offsets
    // along the scroll axis.
    bool Reversed() const {
        StartPoint p = GetParam().start;
        if (VerticalList()) return p == StartPoint::BottomLeft || p == StartPoint::BottomRight;
        return p == StartPoint::TopRight || p == StartPoint::BottomRight;
    }
    // Distance of the view's start from the content's start along the scroll axis.
    float ViewHead(NumberScrollView* list) const {
        // The content moves against the view. A top-start list scrolled by 300 has y = 300, a
        // bottom-start list has y = -300, and a left-start list has x = -300; each of them gives a
        // head of 300.
        Vector2 a = list->ContentRectTransform()->AnchoredPosition();
        if (VerticalList()) return Reversed() ? -a.y : a.y;
        return Reversed() ? a.x : -a.x;
    }
    // Moves the view toward the end of the list (negative: toward the start).
    Vector2 Forward(float amount) const {
        // The signs mirror those in ViewHead, so that Forward(37) raises the head by 37 in each
        // layout. Changing one of the two without the other would make the scroll loop run the
        // wrong way.
        if (VerticalList()) return {0, Reversed() ? -amount : amount};
        return {Reversed() ? amount : -amount, 0};
    }
    float CellStart(ReuseCell* c) const {
        if (VerticalList()) return Reversed() ? c->Bottom() : -c->Top();
        return Reversed() ? -c->Right() : c->Left();
    }
    // Slots are counted from the start point's side, so a start at the right or top needs the
    // negated edge to get a positive distance.
    float CellAcross(ReuseCell* c) const {
        if (VerticalList()) return StartsLeft() ? c->Left() : -c->Right();
        return StartsTop() ? -c->Top() : c->Bottom();
    }
    bool StartsLeft() const { return GetParam().start == StartPoint::TopLeft || GetParam().start == StartPoint::BottomLeft; }
    bool StartsTop() const { return GetParam().start == StartPoint::TopLeft || GetParam().start == StartPoint::TopRight; }

    // Every item whose line overlaps the view is shown, at its place, by a cell filled with it.
    void ExpectViewCovered(NumberScrollView* list, const ListSetup& s) {
        // The expected places are plain multiples of the pitch, and items are numbered like
        // positions, so this check fits only setups without paddings and blank positions.
        float pitch = VerticalList() ? s.cellSize.y + s.spacing.y : s.cellSize.x + s.spacing.x;
        float cross = VerticalList() ? s.cellSize.x + s.spacing.x : s.cellSize.y + s.spacing.y;
        float length = VerticalList() ? s.cellSize.y : s.cellSize.x;
        float view = VerticalList() ? s.viewSize.y : s.viewSize.x;
        float head = ViewHead(list);
        int firstLine = std::max(0, static_cast<int>(std::floor((head - length) / pitch)));
        for (int line = firstLine; line * pitch < head + view; ++line) {
            // A line that merely touches the view's start is not required to have cells; the loop
            // condition treats the view's end the same way.
            if (line * pitch + length <= head) continue;
            for (int slot = 0; slot < s.perLine; ++slot) {
                int item = line * s.perLine + slot;
                // The last line may be only partly filled, so the check ends at the first slot
                // past the data.
                if (item >= s.items) return;
                ReuseCell* cell = CellAt(list, item);
                // A failed ASSERT leaves only this helper, not the test, so callers have to look
                // at HasFatalFailure.
                ASSERT_NE(cell, nullptr) << "item " << item << " at head " << head;
                ASSERT_TRUE(cell->gameObject().ActiveSelf()) << item;
                EXPECT_EQ(cell->DataIndex, item);
                EXPECT_EQ(static_cast<NumberCell*>(cell)->shown, item);
                EXPECT_FLOAT_EQ(CellStart(cell), line * pitch) << item;
                EXPECT_FLOAT_EQ(CellAcross(cell), slot * cross) << item;
            }
        }
    }

    // Destroyed children can still be listed among the content's children, so they are left out of
    // the count. The result has to match the list's own cells, or a cell was dropped without being
    // destroyed.
    static std::size_t LiveChildren(NumberScrollView* list) {
        std::size_t n = 0;
        for (auto& child : list->ContentRectTransform()->gameObject().Children()) n += child->IsDestroyed() ? 0 : 1;
        return n;
    }

    // Scrolls in small steps with an occasional fling until the content stops, checking each step.
    void ScrollThrough(NumberScrollView* list, const ListSetup& s, float sign, std::size_t& mostCells) {
        auto* scroll = list->GetScrollRect();
        // The loop has no step limit and relies on the content stopping at its end: a scroll that
        // leaves the head unchanged finishes it.
        for (int step = 0;; ++step) {
            float before = ViewHead(list);
            // Three steps of 37 stay well within a line of 120, and each fourth step of 300 jumps
            // two and a half lines, so both single and multiple recycling happen in one pass.
            scroll->ScrollBy(Forward(sign * (step % 4 == 3 ? 300.0f : 37.0f)));
            if (ViewHead(list) == before) return;
            mostCells = std::max(mostCells, list->Cells().size());
            ASSERT_EQ(LiveChildren(list), list->Cells().size());
            ExpectViewCovered(list, s);
            if (HasFatalFailure()) return;
        }
    }
};
}  // namespace

TEST_P(ReuseScrollerRecycling, LongListKeepsFewCellsAndFillsEachItemOncePerPass) {
    ListSetup s;
    s.direction = GetParam().direction;
    s.start = GetParam().start;
    s.perLine = GetParam().perLine;
    if (!VerticalList()) s.viewSize = {720, 600};  // six lines of 120 either way
    auto* list = MakeList(s);
    ExpectViewCovered(list, s);
    const std::size_t linesKept = 6 + 2;  // the visible lines, one being recycled, one appended

    // Starts from the cells made by MakeList, because ScrollThrough only ever raises the maximum.
    std::size_t mostCells = list->Cells().size();
    ScrollThrough(list, s, +1, mostCells);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LE(mostCells, linesKept * s.perLine);
    // The counts include the fills from building the list, so the items visible at first must not
    // be filled again while scrolling. Reading binds[i] adds a missing entry as 0, which fails
    // here before the size is compared.
    for (int i = 0; i < s.items; ++i) ASSERT_EQ(binds[i], 1) << "item " << i << " on the way down";
    EXPECT_EQ(binds.size(), static_cast<std::size_t>(s.items));  // nothing past the data was filled

    // Items still shown at the end keep their cells when the direction turns, so they expect 0
    // fills on the way up and all others expect 1. The set has to be taken before scrolling back
    // changes the cells.
    std::set<int> liveAtEnd;
    for (auto* c : list->Cells())
        if (c->gameObject().ActiveSelf()) liveAtEnd.insert(c->DataIndex);
    binds.clear();
    ScrollThrough(list, s, -1, mostCells);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FLOAT_EQ(ViewHead(list), 0);
    EXPECT_LE(mostCells, linesKept * s.perLine);
    for (int i = 0; i < s.items; ++i) ASSERT_EQ(binds[i], liveAtEnd.count(i) ? 0 : 1) << "item " << i << " on the way up";
}

// The cases mix both directions, normal and reversed starts, and one or several cells per line.
// Their names become parts of the test names, so they have to be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReuseScrollerRecycling,
    ::testing::Values(RecyclingCase{"VerticalTopLeftOnePerLine", Direction::Vertical, StartPoint::TopLeft, 1},
                      RecyclingCase{"VerticalTopLeftThreePerLine", Direction::Vertical, StartPoint::TopLeft, 3},
                      RecyclingCase{"VerticalBottomRightTwoPerLine", Direction::Vertical, StartPoint::BottomRight, 2},
                      RecyclingCase{"HorizontalTopLeftTwoPerLine", Direction::Horizontal, StartPoint::TopLeft, 2},
                      RecyclingCase{"HorizontalBottomRightOnePerLine", Direction::Horizontal, StartPoint::BottomRight, 1}),
    [](const auto& info) { return info.param.name; });
