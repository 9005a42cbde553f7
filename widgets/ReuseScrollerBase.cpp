/*
 * Shows a long list with few cells by moving those that scroll out of sight to the other end of a
 * deque. ReloadData sizes the content from the item count; the scroll view's change event then
 * reaches OnScrolled, which recycles lines with ReuseCells and adds missing ones with FillCells.
 * UpdateCell binds a cell to a position and SetNodePosition places it. The deque runs from the
 * lowest position to the highest, and new positions are counted on from its ends. Destroyed cells
 * are dropped before the rest are moved or refreshed.
 */
#include "widgets/ReuseScrollerBase.h"

#include <cmath>
#include <string>

#include "engine/Log.h"

using engine::Vector2;

namespace {
bool StartsLeft(StartPoint p) { return p == StartPoint::TopLeft || p == StartPoint::BottomLeft; }
bool StartsTop(StartPoint p) { return p == StartPoint::TopLeft || p == StartPoint::TopRight; }
}  // namespace

// The order matters: the reversal flag and contentRectTransform must be set before JumpToStart
// uses them, and hasInit must be true before ReloadData, which otherwise returns at once. If a
// component is missing, the list stays uninitialised.
void ReuseScrollerBase::Awake() {
    scrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (!scrollRect || !rectTransform || !scrollRect->content) {
        engine::Log::Error("ReuseScroller on '" + gameObject().Name() +
                           "' needs a ScrollRect with a content and a RectTransform on its object");
        return;
    }
    scrollReverse = CalculateReverse();
    contentRectTransform = scrollRect->content;
    SetAncher();
    contentRectTransform->SetAnchoredPosition({0, 0});
    contentRectTransform->sizeDelta = {0, 0};
    JumpToStart();
    // Registered after the first jump, so that jump cannot reach OnScrolled before setup is
    // finished.
    scrolledListener = scrollRect->onValueChanged.AddListener([this](Vector2) { OnScrolled(); });
    hasInit = true;
    if (DataCount() > 0) ReloadData(true, false);
}

void ReuseScrollerBase::OnDestroy() {
    // The listener holds a raw this pointer, so it must not outlive this component. The scroll
    // view may already be gone, and then there is nothing to remove.
    if (auto* s = scrollRect.Get(); s && scrolledListener) s->onValueChanged.RemoveListener(scrolledListener);
    scrolledListener = 0;
}

// True when the list runs upward or leftward. Only the corner's side on the scroll axis counts:
// TopRight is reversed in a horizontal list but not in a vertical one.
bool ReuseScrollerBase::CalculateReverse() const {
    if (Vertical()) return !StartsTop(startPoint);
    return !StartsLeft(startPoint);
}

Vector2 ReuseScrollerBase::AnchorPoint(StartPoint point) {
    return {StartsLeft(point) ? 0.0f : 1.0f, StartsTop(point) ? 1.0f : 0.0f};
}

void ReuseScrollerBase::SetAncher() {
    auto* content = contentRectTransform.Get();
    if (!content) return;
    content->anchorMin = content->anchorMax = AnchorPoint(startPoint);
}

// Guards the arithmetic and loops below: zero cells per line would divide by zero, and with a
// pitch of zero or less new lines would not advance the tail, so FillCells would not stop.
// Negative spacing is accepted while the sum stays positive, as 200 with -50 gives 150.
bool ReuseScrollerBase::LayoutUsable() const {
    float pitch = Vertical() ? defaultCellSize.y + spacing.y : defaultCellSize.x + spacing.x;
    return cellCountPerLine >= 1 && pitch > 0 && contentRectTransform && rectTransform;
}

bool ReuseScrollerBase::CheckLayoutSettings(const char* operation) const {
    if (LayoutUsable()) return true;
    std::string where = "ReuseScroller on '" + gameObject().Name() + "', " + operation + ": ";
    if (cellCountPerLine < 1)
        engine::Log::Error(where + "cellCountPerLine must be at least 1, not " + std::to_string(cellCountPerLine));
    else if (!contentRectTransform || !rectTransform)
        engine::Log::Error(where + "the list was not set up");
    else
        engine::Log::Error(where + "cell size plus spacing along the scroll axis must be positive");
    return false;
}

float ReuseScrollerBase::ViewLength() const {
    auto* own = rectTransform.Get();
    if (!own) return 0;
    Vector2 size = own->Size();
    return Vertical() ? size.y : size.x;
}

void ReuseScrollerBase::JumpToStart() {
    auto* content = contentRectTransform.Get();
    auto* scroll = scrollRect.Get();
    Vector2 size = content->sizeDelta;
    if ((Vertical() ? size.y : size.x) > ViewLength()) {
        scroll->SetNormalizedPosition(AnchorPoint(startPoint));
        return;
    }
    // The scroll view would put a content shorter than the view at its low edge; the start
    // edge belongs at the view's start edge.
    Vector2 at = content->AnchoredPosition(), pivot = content->pivot;
    // Puts the start edge where ActiveHeadEdge gives 0: a top-started content 300 high with
    // pivot.y 0.5 goes to y = -150, and -150 + 300 * 0.5 is 0.
    if (Vertical())
        at.y = scrollReverse ? size.y * pivot.y : -size.y * (1 - pivot.y);
    else
        at.x = scrollReverse ? -size.x * (1 - pivot.x) : size.x * pivot.x;
    if (at == content->AnchoredPosition()) return;
    content->SetAnchoredPosition(at);
    // The position was set directly, so the event is raised here to let OnScrolled cover the moved
    // region.
    scroll->onValueChanged.Invoke(scroll->NormalizedPosition());
}

void ReuseScrollerBase::ReloadData(bool isReset, bool keepPosition) {
    if (!hasInit) return;
    scrollReverse = CalculateReverse();
    if (!CheckLayoutSettings("ReloadData")) return;
    auto* content = contentRectTransform.Get();
    DropDeadCells();

    const int L = cellCountPerLine;
    const float w = defaultCellSize.x, h = defaultCellSize.y;
    const auto& pad = contentPadding;
    // Rounds up so a partly filled last line counts in full, blank positions included: 10 items
    // with 4 per line give 3 lines, and at height 200 and spacing 20 they take 3 * 200 + 2 * 20 =
    // 640 plus padding.
    float lines = std::ceil(static_cast<float>(DataCount() + PositionDeltaIndex) / static_cast<float>(L));
    float across, along;
    if (Vertical()) {
        across = w * L + (L >= 2 ? spacing.x * (L - 1) : 0) + pad.left + pad.right;
        along = lines * h + (lines > 1 ? spacing.y * (lines - 1) : 0) + pad.top + pad.bottom;
        content->sizeDelta = {across, along};
    } else {
        across = h * L + (L >= 2 ? spacing.y * (L - 1) : 0) + pad.top + pad.bottom;
        along = lines * w + (lines > 1 ? spacing.x * (lines - 1) : 0) + pad.left + pad.right;
        content->sizeDelta = {along, across};
    }

    if (isReset) {
        // Dropped before the jump back, so the jump does not fill cells that are thrown away.
        for (auto& ref : cells)
            if (auto* cell = ref.Get()) engine::Destroy(&cell->gameObject());
        cells.clear();
    }
    if (!keepPosition) JumpToStart();

    if (!isReset) {
        UpdateCells();
        ReuseCells(scrollPosition);
        FillCells();
        scrollPosition = content->AnchoredPosition();
        return;
    }
    // Rebuilt by the scroll handler, from position 0.
    scrollRect->onValueChanged.Invoke(scrollRect->NormalizedPosition());
}

void ReuseScrollerBase::OnScrolled() {
    auto* content = contentRectTransform.Get();
    if (!content || !LayoutUsable()) return;
    DropDeadCells();
    // The content moves against the scroll direction: scrolling down a top-started list raises its
    // y, say from 100 to 150, so delta.y is -50 and ReuseCells looks for head lines to move to the
    // tail.
    Vector2 delta = scrollPosition - content->AnchoredPosition();
    ReuseCells(delta);
    FillCells();
    scrollPosition = content->AnchoredPosition();
}

void ReuseScrollerBase::DropDeadCells() {
    std::erase_if(cells, [](const engine::Ref<ReuseCell>& c) { return !c; });
}

std::vector<ReuseCell*> ReuseScrollerBase::Cells() const {
    std::vector<ReuseCell*> out;
    for (auto& ref : cells)
        if (auto* cell = ref.Get()) out.push_back(cell);
    return out;
}

// How far the view's start edge lies past the content's start edge. It is 0 at the start and grows
// while scrolling on, in reversed lists too, so callers can compare edges without regard to
// direction.
float ReuseScrollerBase::ActiveHeadEdge() const {
    auto* c = contentRectTransform.Get();
    Vector2 a = c->AnchoredPosition(), size = c->sizeDelta, pivot = c->pivot;
    if (Vertical()) return scrollReverse ? size.y * pivot.y - a.y : a.y + size.y * (1 - pivot.y);
    return scrollReverse ? a.x + size.x * (1 - pivot.x) : size.x * pivot.x - a.x;
}

// The same measure for the first live line. The signs turn cell coordinates that run down or left
// from the anchor corner into positive distances.
float ReuseScrollerBase::CellsHeadEdge() const {
    const auto& pad = contentPadding;
    if (cells.empty()) {
        if (Vertical()) return scrollReverse ? pad.bottom : pad.top;
        return scrollReverse ? pad.right : pad.left;
    }
    ReuseCell& head = *cells.front();
    if (Vertical()) return scrollReverse ? head.Bottom() : -head.Top();
    return scrollReverse ? -head.Right() : head.Left();
}

float ReuseScrollerBase::CellsTailEdge() const {
    const auto& pad = contentPadding;
    if (cells.empty()) {
        if (Vertical()) return scrollReverse ? pad.top : pad.bottom;
        return scrollReverse ? pad.left : pad.right;
    }
    ReuseCell& last = *cells.back();
    if (Vertical()) return scrollReverse ? last.Top() : -last.Bottom();
    return scrollReverse ? -last.Left() : last.Right();
}

void ReuseScrollerBase::ReuseCells(Vector2 delta) {
    if (cells.empty()) return;
    if (scrollReverse) delta = Vector2{} - delta;
    const int L = cellCountPerLine;
    auto moveLine = [this, L](bool firstToLast) {
        for (int i = 0; i < L && !cells.empty(); ++i) firstToLast ? MoveCellFirstToLast() : MoveCellLastToFirst();
    };
    // A line is recycled once the visible region has passed it by a whole cell. A last line that
    // starts exactly at the region's end stays: moved to the front, the tail fill would create it
    // again at once, one more line each time.
    if (!Vertical()) {
        float w = defaultCellSize.x;
        if (delta.x > 0)
            while (ActiveHeadEdge() >= CellsHeadEdge() + w) moveLine(true);
        else if (delta.x < 0)
            while (ActiveTailEdge() < CellsTailEdge() - w) moveLine(false);
    } else {
        // With cells 200 high and the first line at 0, that line moves to the tail once the view's
        // start reaches 200. A last line starting at 660 moves to the front when the view's end is
        // at 659, but not at 660.
        float h = defaultCellSize.y;
        if (delta.y > 0)
            while (ActiveTailEdge() < CellsTailEdge() - h) moveLine(false);
        else if (delta.y < 0)
            while (ActiveHeadEdge() >= CellsHeadEdge() + h) moveLine(true);
    }
}

// The new position is read from the back before the deque changes, and the reference is copied
// before the pop removes it. With a single live cell, front and back are the same and it advances
// by one.
void ReuseScrollerBase::MoveCellFirstToLast() {
    ReuseCell& cell = *cells.front();
    UpdateCell(cell, cells.back()->PositionIndex + 1);
    SetNodePosition(cell, cell.PositionIndex);
    engine::Ref<ReuseCell> ref = cells.front();
    cells.pop_front();
    if (SortTransform) cell.transform().SetAsFirstSibling();
    cells.push_back(ref);
}

void ReuseScrollerBase::MoveCellLastToFirst() {
    ReuseCell& cell = *cells.back();
    UpdateCell(cell, cells.front()->PositionIndex - 1);
    SetNodePosition(cell, cell.PositionIndex);
    engine::Ref<ReuseCell> ref = cells.back();
    cells.pop_back();
    if (SortTransform) cell.transform().SetAsLastSibling();
    cells.push_front(ref);
}

// Extends the tail until the next line would start beyond the view's end. Positions past the data
// get inactive cells: three items in one column, height 110, spacing 12 and top padding 10, in a
// view 840 high at its start, give 7 cells with 4 hidden, as the seventh starts at 742 and an
// eighth would start at 864.
void ReuseScrollerBase::FillCells() {
    if (DataCount() == 0) return;
    const int L = cellCountPerLine;
    if (cells.empty()) {
        for (int i = 0; i < L; ++i)
            if (!CreateCell(i)) return;
    }
    float gap = Vertical() ? spacing.y : spacing.x;
    while (ActiveTailEdge() >= CellsTailEdge() + gap) {
        int next = cells.back()->PositionIndex + 1;
        // A failed creation ends the fill at once, since without a new cell the loop condition
        // would stay true.
        for (int i = 0; i < L; ++i)
            if (!CreateCell(next + i)) return;
    }
}

ReuseCell* ReuseScrollerBase::CreateCell(int position) {
    auto* content = contentRectTransform.Get();
    if (!cellObject) {
        engine::Log::Error("ReuseScroller on '" + gameObject().Name() + "' has no cell template");
        return nullptr;
    }
    engine::GameObjectPtr object = engine::Instantiate(cellObject, &content->gameObject());
    auto* cell = object ? object->GetComponent<ReuseCell>() : nullptr;
    if (!cell || !object->GetComponent<engine::RectTransform>() || !CarriesContent(*object)) {
        engine::Log::Error("ReuseScroller on '" + gameObject().Name() + "': the cell template '" + cellObject->Path() +
                           "' needs a RectTransform, a ReuseCell and a content component of the list's item type");
        // The copy already hangs under the content, so a rejected one is destroyed rather than
        // left there.
        if (object) engine::Destroy(object.get());
        return nullptr;
    }
    Vector2 anchor = content->anchorMin;
    cell->SetAnchors(anchor.x, anchor.y, anchor.x, anchor.y);
    UpdateCell(*cell, position);
    SetNodePosition(*cell, cell->PositionIndex);
    if (SortTransform) cell->transform().SetAsFirstSibling();
    cells.emplace_back(cell);
    return cell;
}

// Positions count grid places and DataIndex counts items: with 2 blank positions, position 5 shows
// item 3, while 0 and 1 are hidden. A hidden cell stays in the deque and keeps its place in the
// line, so later moves still count it.
void ReuseScrollerBase::UpdateCell(ReuseCell& cell, int position) {
    cell.PositionIndex = position;
    cell.DataIndex = position - PositionDeltaIndex;
    if (!InData(cell.DataIndex)) {
        cell.gameObject().SetActive(false);
        return;
    }
    cell.SetWidth(defaultCellSize.x);
    cell.SetHeight(defaultCellSize.y);
    cell.gameObject().SetActive(true);
    UpdateContentAt(cell.gameObject(), cell.DataIndex);
    cell.OnSelectionUpdate(IsSelectedAt(cell.DataIndex));
}

// Renumbers onward from the first cell, closing gaps left by destroyed ones: 4, 5, 7 become 4, 5,
// 6. The dereference relies on ReloadData having dropped dead references first.
void ReuseScrollerBase::UpdateCells() {
    int position = 0;
    bool first = true;
    for (auto& ref : cells) {
        ReuseCell& cell = *ref;
        position = first ? cell.PositionIndex : position + 1;
        first = false;
        UpdateCell(cell, position);
        SetNodePosition(cell, position);
    }
}

void ReuseScrollerBase::UpdateCellsContent(bool content, bool selection) {
    if (!content && !selection) return;
    DropDeadCells();
    for (auto& ref : cells) {
        ReuseCell& cell = *ref;
        if (!cell.gameObject().ActiveSelf()) continue;
        if (!InData(cell.DataIndex)) {
            engine::Log::Error("ReuseScroller on '" + gameObject().Name() + "': cell of item " +
                               std::to_string(cell.DataIndex) + " is past the data (" + std::to_string(DataCount()) +
                               " items); reload after changing the data");
            continue;
        }
        if (content) UpdateContentAt(cell.gameObject(), cell.DataIndex);
        if (selection) cell.OnSelectionUpdate(IsSelectedAt(cell.DataIndex));
    }
}

void ReuseScrollerBase::SetNodePosition(ReuseCell& cell, int position) {
    const int L = cellCountPerLine;
    int line = position / L, slot = position % L;
    const auto& pad = contentPadding;
    float sigmaX = StartsLeft(startPoint) ? 1.0f : -1.0f;
    float sigmaY = StartsTop(startPoint) ? -1.0f : 1.0f;
    float padX = startPoint == StartPoint::TopLeft ? pad.left : pad.right;
    float padY = pad.top;
    bool vertical = Vertical();
    float x = sigmaX * (padX + (defaultCellSize.x + spacing.x) * (vertical ? slot : line));
    float y = sigmaY * (padY + (defaultCellSize.y + spacing.y) * (vertical ? line : slot));
    cell.SetPosition(startPoint, x, y);
}

void ReuseScrollerBase::SetNormalizedPosition(float position) {
    auto* s = scrollRect.Get();
    if (!s) return;
    if (Vertical())
        s->SetVerticalNormalizedPosition(position);
    else
        s->SetHorizontalNormalizedPosition(position);
}

float ReuseScrollerBase::GetNormalizedPosition(int dataIndex) const {
    if (!CheckLayoutSettings("GetNormalizedPosition")) return 0;
    auto* s = scrollRect.Get();
    auto* content = contentRectTransform.Get();
    auto* viewport = s->viewport ? s->viewport.Get() : rectTransform.Get();
    Vector2 view = viewport->Size(), size = content->sizeDelta;
    int line = (dataIndex + PositionDeltaIndex) / cellCountPerLine;
    const auto& pad = contentPadding;
    float offset, range;
    if (Vertical()) {
        offset = pad.top + (defaultCellSize.y + spacing.y) * line - view.y * 0.5f + defaultCellSize.y * 0.5f;
        range = size.y - view.y;
    } else {
        float start = startPoint == StartPoint::TopLeft ? pad.left : pad.right;
        offset = start + (defaultCellSize.x + spacing.x) * line - view.x * 0.5f + defaultCellSize.x * 0.5f;
        range = size.x - view.x;
    }
    // A content no longer than the view has nothing to scroll.
    if (!(range > 0)) return 0;
    return offset / range;
}

void ReuseScrollerBase::SetFocus(int index) {
    float position = index < 0 ? 0 : index < DataCount() ? GetNormalizedPosition(index) : 1;
    SetNormalizedPosition(position);
}
