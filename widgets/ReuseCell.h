// One cell of a recycling scroll list. The list moves, renumbers and refills cells as they scroll
// out of view; a cell class derives from ReuseCell and implements IReuseCell<T> for its item type.
#pragma once
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "widgets/ReuseScrollSettings.h"

class ReuseCell : public engine::Component {
public:
    // Raised with the cell's data index (bound to a control of the cell template).
    engine::Signal<int> OnCellClick;
    // Taken from the own object when the template leaves it empty.
    engine::Ref<engine::RectTransform> rectTransform;
    int PositionIndex = -1;  // grid position, counting the blank leading positions
    int DataIndex = -1;      // PositionIndex minus the list's blank leading positions

    void Awake() override;

    void InvokeCellClick() { OnCellClick.Invoke(DataIndex); }
    // Cells that show a selection override this.
    virtual void OnSelectionUpdate(bool /*selected*/) {}

    float Width() const;
    float Height() const;
    void SetWidth(float width);
    void SetHeight(float height);

    // Edges in the coordinates of the anchor point.
    float Left() const;
    float Top() const;
    float Right() const;
    float Bottom() const;
    // Moves the cell so that edge lies at the value; the other axis of the position becomes 0.
    void SetLeft(float value);
    void SetTop(float value);
    void SetRight(float value);
    void SetBottom(float value);

    // Local corner relative to the pivot: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    engine::Vector2 GetCornerAtIndex(int index) const;
    void SetAnchors(float minX, float minY, float maxX, float maxY);
    void SetOffsetVertical(float top, float bottom);
    void SetOffsetHorizontal(float left, float right);
    // Places the corner matching `origin` at (x, y) relative to the anchor point.
    void SetPosition(StartPoint origin, float x, float y);

private:
    engine::RectTransform& Rect() const;
};

template <typename T>
class IReuseCell {
public:
    virtual ~IReuseCell() = default;
    virtual void UpdateContent(const T& data) = 0;
};
