/*
 * Sizes and places the children of UI containers, first along x (axis 0) and then along y (axis
 * 1). On each axis Fit works from the innermost objects outwards, sizing fitted objects to their
 * content, and Arrange then works from the outside in, placing children in the sizes just settled.
 * Width has to be finished first, because text height and grid rows depend on it. A rebuild starts
 * at the outermost container of a chain, so nested containers leave their per-frame update to it.
 */
#include "engine/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

namespace engine {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Enabled is enough: while a tree wakes, a child's container counts before its own turn to wake.
LayoutGroup* GroupOn(const GameObject& object) {
    auto* group = object.GetComponent<LayoutGroup>();
    return group && group->Enabled() ? group : nullptr;
}

SizeToContent* FitterOn(const GameObject& object) {
    auto* fitter = object.GetComponent<SizeToContent>();
    return fitter && fitter->Enabled() ? fitter : nullptr;
}

const LayoutElement* ElementOn(const GameObject& object) {
    auto* element = object.GetComponent<LayoutElement>();
    return element && element->Enabled() ? element : nullptr;
}

// A child the container places: shown, with a rectangle, not left out.
RectTransform* Placed(const GameObject& child) {
    if (child.IsDestroyed() || !child.ActiveSelf()) return nullptr;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) return nullptr;
    if (const LayoutElement* element = ElementOn(child); element && element->ignoreLayout) return nullptr;
    return rect;
}

// Position along the axis where alignment puts a block: 0 at the lower (left) edge, 1 at the upper (right).
float Fraction(ChildAlignment alignment, int axis) {
    // The value is read as a 3 by 3 table, row by row from the top. Index 5 is column 2, row 1: 1
    // on the x axis (right) and 0.5 on the y axis (middle).
    int index = static_cast<int>(alignment);
    if (axis == 0) return static_cast<float>(index % 3) / 2;
    return 1 - static_cast<float>(index / 3) / 2;
}

// y grows upwards, so the padding before the content on axis 1 is the bottom one.
float PaddingBefore(const Padding& p, int axis) { return axis == 0 ? p.left : p.bottom; }
float PaddingSum(const Padding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

// Sets a child's size on an axis and puts its lower (left) edge at `low` in its parent's rectangle
// of size `parentSize`, whatever its anchors and pivot.
void Place(RectTransform& rect, int axis, float low, float size, float parentSize) {
    // The real size is the anchors' span plus sizeDelta. With a parent of 200, anchors 0 and 1,
    // pivot 0.5, low 10 and size 100, the span is 200, sizeDelta becomes -100 and the position 10
    // + 50 - 0 - 100 = -40.
    float span = (At(rect.anchorMax, axis) - At(rect.anchorMin, axis)) * parentSize;
    At(rect.sizeDelta, axis) = size - span;
    Vector2 position = rect.AnchoredPosition();
    float pivot = At(rect.pivot, axis);
    At(position, axis) = low + size * pivot - At(rect.anchorMin, axis) * parentSize - span * pivot;
    rect.SetAnchoredPosition(position);
}

// Sets an own size on an axis, the pivot staying where it is.
void Resize(RectTransform& rect, int axis, float size) {
    float now = At(rect.Size(), axis);
    // Adding the difference avoids needing the anchors' span: at size 80 with sizeDelta -20, a
    // target of 100 gives sizeDelta 0.
    At(rect.sizeDelta, axis) += size - now;
}

// The size a flexible child starts from before it takes its share.
float FlexibleBase(const GameObject& child, int axis) {
    // Takes the preferred size, else the minimum, else 0; a negative value means unset. The
    // current size is deliberately not used: it already contains the share from the last pass and
    // would grow with every rebuild.
    const LayoutElement* element = ElementOn(child);
    float preferred = element ? (axis == 0 ? element->preferredWidth : element->preferredHeight) : -1;
    if (preferred >= 0) return preferred;
    float min = element ? (axis == 0 ? element->minWidth : element->minHeight) : -1;
    return std::max(min, 0.0f);
}

float Flexible(const GameObject& child, int axis) {
    const LayoutElement* element = ElementOn(child);
    return element ? std::max(axis == 0 ? element->flexibleWidth : element->flexibleHeight, 0.0f) : 0;
}

float ContentSize(const GameObject& object, int axis) {
    if (LayoutGroup* group = GroupOn(object)) return group->PreferredSize(axis);
    if (auto* text = object.GetComponent<Text>()) {
        auto* rect = object.GetComponent<RectTransform>();
        // Height is measured against the width the x pass has already settled; the x pass itself
        // hands over 0.
        float width = axis == 1 && rect ? std::abs(rect->Size().x) : 0;
        TextLines lines = LayOutText(text->text, text->font, text->fontSize, text->fontStyle, {width, 0}, false, 0);
        return axis == 0 ? lines.width : lines.height;
    }
    auto* rect = object.GetComponent<RectTransform>();
    return rect ? At(rect->Size(), axis) : 0;
}

// Children come first, because a container's preferred size is read from the sizes its children
// have at that moment.
void Fit(GameObject& object, int axis) {
    if (GroupOn(object))
        for (auto& child : object.Children())
            if (Placed(*child) && (GroupOn(*child) || FitterOn(*child))) Fit(*child, axis);
    SizeToContent* fitter = FitterOn(object);
    auto* rect = object.GetComponent<RectTransform>();
    if (fitter && rect && (axis == 0 ? fitter->fitWidth : fitter->fitHeight)) Resize(*rect, axis, ContentSize(object, axis));
}

void Arrange(GameObject& object, int axis) {
    LayoutGroup* group = GroupOn(object);
    auto* rect = object.GetComponent<RectTransform>();
    if (!group || !rect) return;
    // The container places its children before they arrange their own, since placing may resize
    // them and each nested call reads its size afresh.
    group->Arrange(axis, rect->Size());
    for (auto& child : object.Children())
        if (Placed(*child) && GroupOn(*child)) Arrange(*child, axis);
}

// The object whose layout covers this one's: the outermost of a chain of containers.
GameObject& LayoutRoot(GameObject& object) {
    // Climbs only through direct parents with an enabled container; a plain object in between ends
    // the chain.
    GameObject* root = &object;
    while (root->Parent() && GroupOn(*root->Parent())) root = root->Parent();
    return *root;
}

void RebuildAt(GameObject& root) {
    // Both steps finish on x before y begins, so text wraps and grid columns are counted at the
    // width Arrange gave them, stretching included.
    for (int axis = 0; axis < 2; ++axis) {
        Fit(root, axis);
        Arrange(root, axis);
    }
}

bool DrivenByParent(const GameObject& object) { return object.Parent() && GroupOn(*object.Parent()); }
}  // namespace

// Starts from the outermost container, because this one's size can shift its siblings and the
// containers above.
void LayoutGroup::OnEnable() { RebuildAt(LayoutRoot(gameObject())); }

void LayoutGroup::LateUpdate() {
    if (!DrivenByParent(gameObject())) RebuildAt(gameObject());
}

// Along the main axis sizes and gaps add up; across it the largest child counts. Children of 50
// and 30 with spacing 5 and padding 10 on both sides give 20 + 80 + 5 = 105.
float LinearLayout::PreferredSize(int axis) const {
    float total = PaddingSum(padding, axis), widest = 0;
    int count = 0;
    for (auto& child : gameObject().Children()) {
        RectTransform* rect = Placed(*child);
        if (!rect) continue;
        if (axis == mMainAxis) {
            total += Flexible(*child, axis) > 0 ? FlexibleBase(*child, axis) : Layout::PreferredSize(*child, axis);
            ++count;
        } else {
            widest = std::max(widest, Layout::PreferredSize(*child, axis));
        }
    }
    if (axis != mMainAxis) return total + widest;
    // The max keeps an empty container from subtracting a gap.
    return total + spacing * static_cast<float>(std::max(count - 1, 0));
}

void LinearLayout::Arrange(int axis, Vector2 size) const {
    float room = At(size, axis) - PaddingSum(padding, axis);
    const auto& children = gameObject().Children();
    if (axis != mMainAxis) {
        float fraction = Fraction(childAlignment, axis);
        for (auto& child : children) {
            RectTransform* rect = Placed(*child);
            if (!rect) continue;
            // A stretched child fills the room, so alignment has nothing left to shift. A child
            // larger than the room makes the difference negative and overhangs according to the
            // alignment.
            float extent = stretchChildren ? room : Layout::PreferredSize(*child, axis);
            Place(*rect, axis, PaddingBefore(padding, axis) + (room - extent) * fraction, extent, At(size, axis));
        }
        return;
    }
    float used = 0, shares = 0;
    int count = 0;
    for (auto& child : children) {
        if (!Placed(*child)) continue;
        float flexible = Flexible(*child, axis);
        shares += flexible;
        used += flexible > 0 ? FlexibleBase(*child, axis) : Layout::PreferredSize(*child, axis);
        ++count;
    }
    used += spacing * static_cast<float>(std::max(count - 1, 0));
    float left = room - used;
    // A row runs from the left edge, a column from the top one.
    bool fromTop = axis == 1;
    float fraction = Fraction(childAlignment, axis);
    // Flexible children take up the leftover themselves, so nothing is offset. Otherwise a
    // leftover of 60, centred, gives 30. A column measures from the top, where Fraction is 1,
    // hence the inversion.
    float offset = shares > 0 ? 0 : left * (fromTop ? 1 - fraction : fraction);
    float cursor = PaddingBefore(padding, 0) + offset;
    // The cursor is the upper edge of the next child and moves down. With height 200, top padding
    // 10 and spacing 5, a first child of 50 gets its low edge at 140 and the cursor goes to 135.
    if (fromTop) cursor = At(size, 1) - padding.top - offset;
    for (auto& child : children) {
        RectTransform* rect = Placed(*child);
        if (!rect) continue;
        float flexible = Flexible(*child, axis);
        // The leftover is split by weight: 200 over weights 1 and 3 adds 50 and 150. The division
        // is reached only with a positive weight, so `shares` is not zero.
        float extent = flexible > 0 ? FlexibleBase(*child, axis) + left * flexible / shares : Layout::PreferredSize(*child, axis);
        if (flexible > 0) {
            const LayoutElement* element = ElementOn(*child);
            float min = element ? (axis == 0 ? element->minWidth : element->minHeight) : -1;
            // When the content is larger than the room the share is negative; this stops the child
            // at its minimum, or at 0.
            extent = std::max(extent, std::max(min, 0.0f));
        }
        if (fromTop) {
            Place(*rect, axis, cursor - extent, extent, At(size, axis));
            cursor -= extent + spacing;
        } else {
            Place(*rect, axis, cursor, extent, At(size, axis));
            cursor += extent + spacing;
        }
    }
}

int GridLayout::ColumnsAt(float width) const {
    if (columns > 0) return columns;
    float room = width - PaddingSum(padding, 0);
    // n cells need n * cell + (n - 1) * gap, so n is at most (room + gap) / (cell + gap): room
    // 320, cell 100 and gap 10 give 330 / 110 = 3. The 0.001 keeps a rounding error just under 3
    // from dropping a column, and the minimum of 1 keeps later divisions by the count valid.
    return std::max(1, static_cast<int>(std::floor((room + spacing.x) / (cellSize.x + spacing.x) + 0.001f)));
}

float GridLayout::PreferredSize(int axis) const {
    int count = 0;
    for (auto& child : gameObject().Children())
        if (Placed(*child)) ++count;
    auto* rect = GetComponent<RectTransform>();
    int cols = ColumnsAt(rect ? rect->Size().x : 0);
    if (axis == 0) {
        // With automatic columns the count follows from the width, so the present width is also
        // the preferred one.
        if (columns <= 0 && rect) return rect->Size().x;
        // A fixed count of 4 with 2 children is only 2 cells wide; an empty grid still takes one
        // cell.
        int used = std::min(cols, std::max(count, 1));
        return PaddingSum(padding, 0) + static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
    }
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. With no rows only the padding
    // is left, as the formula below would subtract a gap.
    int rows = (count + cols - 1) / cols;
    if (rows == 0) return PaddingSum(padding, 1);
    return PaddingSum(padding, 1) + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayout::Arrange(int axis, Vector2 size) const {
    std::vector<RectTransform*> cells;
    for (auto& child : gameObject().Children())
        if (RectTransform* rect = Placed(*child)) cells.push_back(rect);
    if (cells.empty()) return;
    int cols = ColumnsAt(size.x);
    int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
    int used = std::min(cols, static_cast<int>(cells.size()));
    float cell = At(cellSize, axis), gap = At(spacing, axis);
    int count = axis == 0 ? used : rows;
    float block = static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap;
    float room = At(size, axis) - PaddingSum(padding, axis);
    // Alignment moves the block as a whole; an incomplete last row still starts at the block's
    // left edge.
    float offset = (room - block) * Fraction(childAlignment, axis);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells fill row by row. With two rows of 50 and a gap of 10 the block is 110 high: row 0
        // sits at 110 - 50 = 60 above its bottom and row 1 at 110 - 100 - 10 = 0.
        int index = axis == 0 ? static_cast<int>(i) % cols : static_cast<int>(i) / cols;
        float low = axis == 0 ? padding.left + offset + static_cast<float>(index) * (cell + gap)
                              // rows run from the top
                              : padding.bottom + offset + block - static_cast<float>(index + 1) * cell - static_cast<float>(index) * gap;
        Place(*cells[i], axis, low, cell, At(size, axis));
    }
}

void SizeToContent::OnEnable() { RebuildAt(LayoutRoot(gameObject())); }

void SizeToContent::LateUpdate() {
    // An object that also has a container is rebuilt by that container's LateUpdate, so the work
    // is not done twice.
    if (!DrivenByParent(gameObject()) && !GroupOn(gameObject())) RebuildAt(gameObject());
}

namespace Layout {
// Does at once what LateUpdate would do for this tree. The chain `root` belongs to comes first,
// even if it begins above `root`, because layouts further down may take their size from it.
void Rebuild(GameObject& root) {
    if (root.IsDestroyed() || !root.ActiveSelf()) return;
    if (GroupOn(root) || FitterOn(root)) RebuildAt(LayoutRoot(root));
    struct Walk {
        static void Below(GameObject& object) {
            for (auto& child : object.Children()) {
                if (child->IsDestroyed() || !child->ActiveSelf()) continue;
                // A container inside another was already covered by the rebuild of its outermost
                // one. The walk still goes on below it, since plain objects there can hold
                // separate layouts.
                if ((GroupOn(*child) || FitterOn(*child)) && !DrivenByParent(*child)) RebuildAt(*child);
                Below(*child);
            }
        }
    };
    Walk::Below(root);
}

// A nested container is not asked for its content size here: if it has a fitter, Fit has already
// written that size into its rectangle.
float PreferredSize(const GameObject& child, int axis) {
    if (const LayoutElement* element = ElementOn(child)) {
        float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        if (preferred >= 0) return preferred;
    }
    auto* rect = child.GetComponent<RectTransform>();
    return rect ? std::abs(At(rect->Size(), axis)) : 0;
}
}  // namespace Layout

}  // namespace engine
