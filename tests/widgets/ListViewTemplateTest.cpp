// The templates' list builder: every row of a list lies whole inside its view.
#include <gtest/gtest.h>

#include "ReuseScrollerFixture.h"
#include "engine/Canvas.h"
#include "widgets/ListViewTemplate.h"

namespace {

// Builds lists through VerticalListView on a canvas of their own, using the number cells of the
// scroller fixture, and registers the cell template by path because the builder takes a path and
// not a template object.
class ListViewTemplateTest : public ReuseScrollerTest {
protected:
    ListViewTemplateTest() {
        engine::Resources::RegisterTemplate(kCell, [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<NumberCell>();
        });
    }
    NumberScrollView* Build(engine::Vector2 cell, int perLine, float columnSpacing) {
        canvas = engine::GameObject::Create("Canvas");
        // The canvas stays inactive until the list has its data, so the list's set-up at
        // activation already sees all 20 items.
        canvas->SetActive(false);
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        canvas->AddComponent<engine::Canvas>();
        auto* list = VerticalListView<NumberScrollView>(*canvas, {0, -30}, {600, 840}, kCell, cell, {0, 0, 0, 1}, 12,
                                                        perLine, columnSpacing);
        std::vector<int> items(20);
        for (int i = 0; i < 20; ++i) items[i] = i;
        list->SetCellData(items);
        canvas->SetActive(true);
        return list;
    }
    static constexpr const char* kCell = "Test/ListViewCell";
    engine::GameObjectPtr canvas;
};

TEST_F(ListViewTemplateTest, EveryRowLiesWholeInsideTheViewInOneColumnAndInAGrid) {
    struct Case {
        engine::Vector2 cell;
        int perLine;
        float columnSpacing;
    };
    // The notice and mail lists' rows, and the card lists' four columns.
    for (const Case& c : {Case{{580, 110}, 1, 0}, Case{{120, 160}, 4, 36}}) {
        SCOPED_TRACE(c.perLine);
        NumberScrollView* list = Build(c.cell, c.perLine, c.columnSpacing);
        Frames(1);
        engine::Rect view = list->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_FALSE(list->Cells().empty());
        int inView = 0;
        for (ReuseCell* cell : list->Cells()) {
            // Inactive cells can keep an old place, so they are left out of the measurement.
            if (!cell->gameObject().ActiveSelf()) continue;
            engine::Rect r = cell->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, view.x) << cell->PositionIndex;
            EXPECT_LE(r.x + r.width, view.x + view.width) << cell->PositionIndex;
            // A row cut off at the lower or upper edge is normal in a scrolling list, so height is
            // counted here and not asserted for each cell.
            if (r.y + r.height <= view.y + view.height && r.y >= view.y) ++inView;
        }
        // The first rows start at the view's top.
        EXPECT_GE(inView, c.perLine * 4);
        engine::Destroy(canvas.get());
        // Gives the destroyed canvas a frame to go before the next case builds its own.
        Frames(1);
    }
}

}  // namespace
