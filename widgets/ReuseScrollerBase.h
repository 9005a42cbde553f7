// The recycling scroll list without its item type: a grid of equal cells scrolling along one axis
// that keeps only the cells needed to cover the visible region. Lines of cells that leave the
// region at one end move to the other, renumbered and refilled. ReuseScroller<T> adds the data.
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "widgets/ReuseCell.h"
#include "widgets/ReuseScrollSettings.h"

class ReuseScrollerBase : public engine::Component {
public:
    // Settings, from the screen template.
    Direction scrollDirection = Direction::Vertical;
    StartPoint startPoint = StartPoint::TopLeft;
    // Must carry a RectTransform, a ReuseCell and the item type's IReuseCell.
    std::shared_ptr<const engine::Template> cellObject;
    int PositionDeltaIndex = 0;  // blank positions before item 0
    engine::Vector2 defaultCellSize{200, 200};
    int cellCountPerLine = 4;  // columns of a vertical list, rows of a horizontal one
    engine::Vector2 spacing{20, 20};
    ContentPadding contentPadding;
    // Cells appended at the end draw beneath the others, cells moved to the front above them.
    bool SortTransform = false;

    engine::RectTransform* ContentRectTransform() const { return contentRectTransform.Get(); }
    engine::ScrollRect* GetScrollRect() const { return scrollRect.Get(); }

    // Resizes the content for the current data, then refreshes the cells (or rebuilds them on a reset).
    void ReloadData(bool isReset, bool keepPosition);
    // Refreshes the live, shown cells in place.
    void UpdateCellsContent(bool content, bool selection);
    void UpdateSelection() { UpdateCellsContent(false, true); }

    // The scroll view's position along the list's axis (0 left or bottom, 1 right or top).
    void SetNormalizedPosition(float position);
    // The position that centres the item's line in the view, counted from the start corner as a
    // share of the scrollable range; 0 when there is nothing to scroll.
    float GetNormalizedPosition(int dataIndex) const;
    void SetFocus(int index);

    // Live cells, lowest position first.
    std::vector<ReuseCell*> Cells() const;
    bool HasInit() const { return hasInit; }

    void Awake() override;
    void OnDestroy() override;

protected:
    ReuseScrollerBase() = default;

    virtual int DataCount() const = 0;
    // Whether a new cell carries the item type's content component.
    virtual bool CarriesContent(const engine::GameObject& cell) const = 0;
    // Fills a shown cell; dataIndex is within the data.
    virtual void UpdateContentAt(engine::GameObject& cell, int dataIndex) = 0;
    virtual bool IsSelectedAt(int dataIndex) const = 0;

private:
    bool Vertical() const { return scrollDirection == Direction::Vertical; }
    bool CalculateReverse() const;
    static engine::Vector2 AnchorPoint(StartPoint point);
    void SetAncher();
    // Scrolled back so the content's start corner lies at the view's.
    void JumpToStart();
    // Logs why the layout cannot work; false then.
    bool CheckLayoutSettings(const char* operation) const;
    bool LayoutUsable() const;
    float ViewLength() const;  // the own rectangle along the scroll axis

    void OnScrolled();
    ReuseCell* CreateCell(int position);
    void UpdateCell(ReuseCell& cell, int position);
    void UpdateCells();
    void FillCells();
    void ReuseCells(engine::Vector2 delta);
    void MoveCellFirstToLast();
    void MoveCellLastToFirst();
    void SetNodePosition(ReuseCell& cell, int position);
    void DropDeadCells();
    bool InData(int dataIndex) const { return dataIndex >= 0 && dataIndex < DataCount(); }

    float ActiveHeadEdge() const;
    float ActiveTailEdge() const { return ActiveHeadEdge() + ViewLength(); }
    float CellsHeadEdge() const;
    float CellsTailEdge() const;

    bool hasInit = false;
    bool scrollReverse = false;
    engine::Ref<engine::RectTransform> contentRectTransform, rectTransform;
    engine::Ref<engine::ScrollRect> scrollRect;
    int scrolledListener = 0;
    engine::Vector2 scrollPosition;
    std::deque<engine::Ref<ReuseCell>> cells;
};
