/*
 * Builds small UI trees under a full-screen canvas and checks the rectangles their containers give
 * the children. A test adds a container and boxes, then calls Layout::Rebuild for a pass at once,
 * or Frames(1) to show that a change is picked up without being asked for. A Rect starts at its
 * lower left corner and y grows upwards, so a column's children have falling y and a top edge is y
 * plus height. The expected values are mostly left as sums of edges, padding, spacing and sizes.
 */
#include "engine/Layout.h"

#include <string>

#include "EngineFixture.h"
#include "engine/Anchors.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

using namespace engine;

namespace {
class LayoutTest : public EngineTest {
protected:
    // The canvas is stretched over the screen, so a box centred on it is centred on the screen.
    LayoutTest() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->Stretch();
        canvas->AddComponent<Canvas>();
    }

    // A box of `size` centred on its parent.
    RectTransform* Box(GameObject& parent, const std::string& name, Vector2 size) {
        // The local pointer ends with this function and the parent keeps the child alive, so the
        // returned rect is good while the object stays in the tree.
        auto object = GameObject::Create(name, &parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->sizeDelta = size;
        return rect;
    }
    // A container of `size` at the screen's centre, children added after it.
    template <typename T>
    T* Container(Vector2 size) {
        auto* rect = Box(*canvas, "Container", size);
        return rect->gameObject().AddComponent<T>();
    }
    static Rect At(RectTransform* rect) { return rect->GetRect(); }

    GameObjectPtr canvas;
};

// The screen's centre is (360, 640): a 400x300 container there spans x 160..560 and y 490..790.
TEST_F(LayoutTest, AColumnStacksItsChildrenFromTheTopWithPaddingAndSpacing) {
    auto* column = Container<ColumnLayout>({400, 300});
    // The order is left, right, top, bottom: the children start at x 160 + 10 and 20 below the
    // top.
    column->padding = {10, 10, 20, 5};
    column->spacing = 8;
    auto* a = Box(column->gameObject(), "A", {100, 50});
    auto* b = Box(column->gameObject(), "B", {200, 30});
    Layout::Rebuild(*canvas);
    // A's top is 790 - 20 = 770, which puts its y at 720. B starts 8 lower and is 30 high, so its
    // y is 682.
    EXPECT_EQ(At(a), (Rect{170, 790 - 20 - 50, 100, 50}));
    EXPECT_EQ(At(b), (Rect{170, 790 - 20 - 50 - 8 - 30, 200, 30}));

    // A child that grows moves the ones after it instead of covering them.
    a->sizeDelta = {100, 80};
    Frames(1);
    EXPECT_EQ(At(b).y, 790 - 20 - 80 - 8 - 30);
    // One that goes leaves its room to the rest.
    a->gameObject().SetActive(false);
    // The hidden child gives up its spacing as well as its height: B moves to the top, at y 740.
    Frames(1);
    EXPECT_EQ(At(b).y, 790 - 20 - 30);
}

TEST_F(LayoutTest, ARowAlignsItsChildrenAsABlockAndAcrossItsHeight) {
    auto* row = Container<RowLayout>({400, 100});
    row->spacing = 10;
    row->childAlignment = ChildAlignment::MiddleCenter;
    auto* a = Box(row->gameObject(), "A", {100, 40});
    auto* b = Box(row->gameObject(), "B", {50, 60});
    Layout::Rebuild(*canvas);
    // 160 wide in all, centred in 400: from x 160 + 120.
    EXPECT_EQ(At(a), (Rect{280, 640 - 20, 100, 40}));
    // B starts after A's 100 and the spacing of 10. Across the row each child is centred by itself
    // on y 640, whatever its height.
    EXPECT_EQ(At(b), (Rect{390, 640 - 30, 50, 60}));

    // The 160-wide block now ends at the right edge, 560, so A starts at 400 and B at 510. Both
    // stand on the bottom edge, 590.
    row->childAlignment = ChildAlignment::LowerRight;
    Layout::Rebuild(*canvas);
    EXPECT_EQ(At(a), (Rect{560 - 160, 590, 100, 40}));
    EXPECT_EQ(At(b), (Rect{560 - 50, 590, 50, 60}));

    // Stretching overrides the children's own heights of 40 and 60 with the row's 100.
    row->stretchChildren = true;
    Layout::Rebuild(*canvas);
    EXPECT_EQ(At(a).height, 100);
    EXPECT_EQ(At(b).height, 100);
}

TEST_F(LayoutTest, AFlexibleChildTakesTheRoomTheOthersLeave) {
    // A window's column: a header, a list that takes the rest, a bottom bar that must stay clear.
    auto* column = Container<ColumnLayout>({400, 600});
    column->spacing = 10;
    auto* header = Box(column->gameObject(), "Header", {400, 80});
    auto* list = Box(column->gameObject(), "List", {400, 900});
    // The list's own 900 would overflow the 600-high column. As the flexible child it gets what is
    // left after header, bar and two gaps: 600 - 80 - 120 - 20 = 380.
    list->gameObject().AddComponent<LayoutElement>()->flexibleHeight = 1;
    auto* bar = Box(column->gameObject(), "Bar", {400, 120});
    Layout::Rebuild(*canvas);
    EXPECT_EQ(At(header).y + At(header).height, 940);
    EXPECT_EQ(At(list).height, 600 - 80 - 120 - 20);
    EXPECT_EQ(At(bar).y, 340);
    EXPECT_GE(At(list).y, At(bar).y + At(bar).height);
    // The bar grows: the list gives way.
    bar->sizeDelta = {400, 200};
    Layout::Rebuild(*canvas);
    EXPECT_EQ(At(list).height, 600 - 80 - 200 - 20);
    EXPECT_GE(At(list).y, At(bar).y + At(bar).height);
}

TEST_F(LayoutTest, AGridFillsRowsLeftToRightFromTheTopAndCountsColumnsThatFit) {
    auto* grid = Container<GridLayout>({340, 400});
    grid->cellSize = {100, 120};
    grid->spacing = {20, 10};
    grid->padding = {0, 0, 0, 0};
    RectTransform* cells[4];
    for (int i = 0; i < 4; ++i) cells[i] = Box(grid->gameObject(), "Cell" + std::to_string(i), {10, 10});
    Layout::Rebuild(*canvas);
    // Three 100-wide cells with 20 between fit 340.
    EXPECT_EQ(grid->ColumnsAt(340), 3);
    float left = 360 - 170, top = 640 + 200;
    // The cells take cellSize, not their own 10 by 10.
    EXPECT_EQ(At(cells[0]), (Rect{left, top - 120, 100, 120}));
    EXPECT_EQ(At(cells[2]), (Rect{left + 240, top - 120, 100, 120}));
    // The fourth cell opens the second row, whose lower edge is 120 + 10 + 120 = 250 below the
    // top.
    EXPECT_EQ(At(cells[3]), (Rect{left, top - 250, 100, 120}));

    // A set column count overrides the number that would fit. The 220-wide rows leave 120 of the
    // 340 free, and half of that is the shift of 60.
    grid->columns = 2;
    grid->childAlignment = ChildAlignment::UpperCenter;
    Layout::Rebuild(*canvas);
    // Two columns, 220 wide, centred.
    EXPECT_EQ(At(cells[0]).x, left + 60);
    EXPECT_EQ(At(cells[1]).x, left + 180);
    EXPECT_EQ(At(cells[2]).y, top - 250);
}

TEST_F(LayoutTest, SizeToContentGrowsAContainerAndTheContainerAroundIt) {
    // A column holding a grid sized to its rows, then a footer: the footer follows the grid.
    auto* column = Container<ColumnLayout>({400, 800});
    auto* gridRect = Box(column->gameObject(), "Grid", {400, 10});
    auto* grid = gridRect->gameObject().AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->columns = 4;
    // The grid's height of 10 is only a start. Its real height must be known before the column
    // places the footer, or the footer would be set against the old one and lie under the cells.
    gridRect->gameObject().AddComponent<SizeToContent>();
    auto* footer = Box(column->gameObject(), "Footer", {400, 50});
    for (int i = 0; i < 6; ++i) Box(gridRect->gameObject(), "Cell" + std::to_string(i), {1, 1});
    Layout::Rebuild(*canvas);
    // Six cells in four columns make two rows of 100. Three more make nine cells and three rows,
    // which pushes the footer down by 100.
    EXPECT_EQ(At(gridRect).height, 200);
    EXPECT_EQ(At(footer).y + 50, At(gridRect).y);
    for (int i = 0; i < 3; ++i) Box(gridRect->gameObject(), "More" + std::to_string(i), {1, 1});
    Frames(1);
    EXPECT_EQ(At(gridRect).height, 300);
    EXPECT_EQ(At(footer).y + 50, At(gridRect).y);
}

TEST_F(LayoutTest, AContainerInATemplateIsLaidOutWhenTheTreeWakes) {
    auto holder = GameObject::Create("Holder");
    // Everything below is built while inactive, as in a template, and joins the canvas before it
    // wakes.
    holder->SetActive(false);
    auto* rect = Box(*holder, "Row", {300, 50});
    rect->gameObject().AddComponent<RowLayout>();
    auto* a = Box(rect->gameObject(), "A", {100, 50});
    auto* b = Box(rect->gameObject(), "B", {100, 50});
    holder->transform().SetParent(canvas.get(), false);
    holder->AddComponent<RectTransform>()->Stretch();
    // Waking alone has to run the layout: there is no Rebuild or Frames call. Left unplaced, both
    // boxes would sit centred on the row, 0 apart instead of 100.
    holder->SetActive(true);
    EXPECT_EQ(At(b).x - At(a).x, 100);
}

TEST_F(LayoutTest, ALeftOutChildKeepsItsPlaceAndAnchorsAreKept) {
    auto* column = Container<ColumnLayout>({400, 300});
    auto* floating = Box(column->gameObject(), "Floating", {50, 50});
    floating->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    floating->SetAnchoredPosition({100, 100});
    // A child stretched across its container's width keeps its stretch.
    auto* wide = Box(column->gameObject(), "Wide", {-20, 40});
    wide->anchorMin = {0, 0.5f};
    wide->anchorMax = {1, 0.5f};
    Layout::Rebuild(*canvas);
    EXPECT_EQ(floating->AnchoredPosition(), (Vector2{100, 100}));
    // The floating child takes no room either: Wide sits at the very top, at 790 - 40 = 750.
    EXPECT_EQ(At(wide), (Rect{160, 750, 380, 40}));
    EXPECT_EQ(wide->anchorMin, (Vector2{0, 0.5f}));
}

TEST_F(LayoutTest, ATextSizedToContentTakesItsWrappedHeight) {
    auto* rect = Box(*canvas, "Label", {200, 10});
    auto* text = rect->gameObject().AddComponent<Text>();
    text->text = "one two three four five six seven eight nine ten";
    text->fontSize = 20;
    rect->gameObject().AddComponent<SizeToContent>();
    Layout::Rebuild(*canvas);
    size_t lines = text->Lines().lines.size();
    // Guards the test itself; on a single line the height would say nothing about wrapping.
    EXPECT_GT(lines, 1u);
    // The width of 200 decides where the lines break, and the height of 10 gives way to what they
    // need.
    EXPECT_EQ(At(rect).height, text->Lines().height);
    EXPECT_TRUE(text->Lines().fits);
}

TEST_F(LayoutTest, AnchorsDockFillAndPinFollowTheParentsEdges) {
    auto* parent = Box(*canvas, "Parent", {400, 600});
    auto* bar = Box(parent->gameObject(), "Bar", {1, 1});
    // Anchors replace the 1 by 1 size: the bar gets the parent's full width and 120 of height, 10
    // above the bottom edge at 340.
    Anchors::Dock(*bar, Anchors::Edge::Bottom, 120, 10);
    auto* rest = Box(parent->gameObject(), "Rest", {1, 1});
    // Insets go left, right, top, bottom, so 140 is kept free at the bottom for the bar and its
    // margin.
    Anchors::Fill(*rest, {20, 20, 0, 140});
    auto* close = Box(parent->gameObject(), "Close", {1, 1});
    // The offset moves the corner from (560, 940) to (550, 930), and the 80 by 60 box hangs from
    // there.
    Anchors::Pin(*close, ChildAlignment::UpperRight, {80, 60}, {-10, -10});
    EXPECT_EQ(At(bar), (Rect{160, 350, 400, 120}));
    EXPECT_EQ(At(rest), (Rect{180, 480, 360, 460}));
    EXPECT_EQ(At(close), (Rect{560 - 90, 940 - 70, 80, 60}));
    // The parent grows: each keeps to its edge.
    parent->sizeDelta = {400, 800};
    EXPECT_EQ(At(bar).y, 250);
    EXPECT_EQ(At(rest).y + At(rest).height, 1040);
    EXPECT_EQ(At(close).y, 1040 - 70);
}
}  // namespace
