// Layout containers: a row, a column and a grid that place their children, so that a child that
// grows, shrinks, appears or goes moves its neighbours instead of covering them.
//
//   auto* column = bar.AddComponent<engine::ColumnLayout>();   // children top to bottom
//   column->padding = {20, 20, 10, 10};                          // left, right, top, bottom
//   column->spacing = 12;
//   column->childAlignment = engine::ChildAlignment::UpperCenter;
//   list.AddComponent<engine::LayoutElement>()->flexibleHeight = 1;  // the list takes what is left
//
// A container places its active children in sibling order inside its own rectangle less its
// padding, `spacing` apart, each at its own size (its rectangle's, or what a LayoutElement on it
// prefers); `childAlignment` places the children as a block where they leave room. A child with a
// flexible share grows (or shrinks, down to its minimum) to take the room left on the main axis,
// shared by those shares; `stretchChildren` makes every child as wide (row: as tall) as the
// container. A grid places cells of `cellSize` in rows of `columns` (0: as many as fit), left to
// right and top to bottom. A child whose LayoutElement says ignoreLayout is left where it is.
//
// SizeToContent sizes its own rectangle to what it holds: the container on it (its children and
// padding) or the text on it (one line, or the lines it wraps to at its width). A container inside
// a container is laid out first, so an outer column sees an inner row's fitted height.
//
// Placing keeps a child's anchors and pivot; only its position and size change (its scale is not
// counted). Layout runs when a container is shown (a template's containers are, once its tree is
// built), again in every LateUpdate, and on demand through Layout::Rebuild (a screen that has
// just filled a list and reads a rectangle at once).
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class RectTransform;

enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// What a child asks of the container it is in; every size below 0 means "as the rectangle is".
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = 0, flexibleHeight = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    void OnEnable() override;
    void LateUpdate() override;
    // The room its children and padding take, on one axis (0: x, 1: y).
    virtual float PreferredSize(int axis) const = 0;
    // Places the children on one axis inside `size`, the container's own size.
    virtual void Arrange(int axis, Vector2 size) const = 0;
};

// Children side by side on one axis: RowLayout left to right, ColumnLayout top to bottom.
class LinearLayout : public LayoutGroup {
public:
    float spacing = 0;
    bool stretchChildren = false;  // across the axis, to the container's size less padding

    float PreferredSize(int axis) const override;
    void Arrange(int axis, Vector2 size) const override;

protected:
    explicit LinearLayout(int mainAxis) : mMainAxis(mainAxis) {}

private:
    int mMainAxis;
};

class RowLayout : public LinearLayout {
public:
    RowLayout() : LinearLayout(0) {}
};

class ColumnLayout : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(1) {}
};

class GridLayout : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int columns = 0;  // 0: as many as fit the width

    float PreferredSize(int axis) const override;
    void Arrange(int axis, Vector2 size) const override;
    // The number of columns used at a container width.
    int ColumnsAt(float width) const;
};

// Sizes its own rectangle to its content on the axes asked.
class SizeToContent : public Component {
public:
    bool fitWidth = false, fitHeight = true;

    void OnEnable() override;
    void LateUpdate() override;
};

namespace Layout {
// Lays out every container and content-sized rectangle in the tree at `root`, at once.
void Rebuild(GameObject& root);
// The size a laid-out child takes on an axis: its LayoutElement's preference, its content's when
// it sizes to content, else its rectangle's.
float PreferredSize(const GameObject& child, int axis);
}  // namespace Layout

}  // namespace engine
