// Settings and calls the list refuses instead of hanging or reading past its data.
#include "ReuseScrollerFixture.h"

using engine::LogCapture;
using engine::LogLevel;

// Zero and negative counts per line must both leave the list empty and usable: later scrolling and
// position queries return quietly and create no cells.
TEST_F(ReuseScrollerTest, NoCellsPerLineIsRefusedWithAnError) {
    for (int perLine : {0, -2}) {
        LogCapture log;
        ListSetup s;
        s.perLine = perLine;
        s.items = 50;
        auto* list = MakeList(s);  // would never finish filling
        EXPECT_TRUE(list->Cells().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cellCountPerLine must be at least 1")) << perLine;
        list->GetScrollRect()->ScrollBy({0, 100});
        EXPECT_EQ(list->GetNormalizedPosition(10), 0);
        EXPECT_TRUE(list->Cells().empty());
    }
}

TEST_F(ReuseScrollerTest, NonPositiveStepAlongTheAxisIsRefused) {
    LogCapture log;
    ListSetup s;
    // A vertical list advances by cell height plus vertical spacing, here 0 + 0, so lines would
    // never move on. The positive width and horizontal spacing do not help.
    s.cellSize = {100, 0};
    s.spacing = {20, 0};
    auto* list = MakeList(s);
    EXPECT_TRUE(list->Cells().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must be positive"));
}

TEST_F(ReuseScrollerTest, NothingToScrollGivesPositionZero) {
    ListSetup s;
    s.items = 3;  // 340 high in a 720 view
    auto* list = MakeList(s);
    EXPECT_EQ(list->GetNormalizedPosition(2), 0);
    s.items = 6;  // exactly the view: 6 * 100 + 5 * 20 = 700 < 720
    EXPECT_EQ(MakeList(s)->GetNormalizedPosition(5), 0);
}

TEST_F(ReuseScrollerTest, RefreshAfterShorteningTheDataSkipsCellsPastItsEnd) {
    ListSetup s;
    s.items = 20;
    auto* list = MakeList(s);
    // Shortens the data behind the list's back, without a reload, so live cells still point at
    // items from 3 upwards.
    list->EditCellData().resize(3);
    // Forgets the binds from the first fill, so the count below reflects the refresh alone. The
    // map is keyed by item, so its size is the number of different items: 0, 1 and 2.
    binds.clear();
    LogCapture log;
    list->UpdateCellsContent(true, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "past the data"));
    EXPECT_EQ(binds.size(), 3u);  // the cells still within the data were refreshed
    // The reload brings the cells back in line with the data: position 3 is switched off, and the
    // same refresh then logs no error.
    list->ReloadData(false, true);
    EXPECT_FALSE(CellAt(list, 3)->gameObject().ActiveSelf());
    log.Clear();
    list->UpdateCellsContent(true, true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
