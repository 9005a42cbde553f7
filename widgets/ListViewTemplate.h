// A template's vertical list: a scroll view named "ScrollView" on a backdrop, its "Content", and
// the reusable list `List` whose cells come from the template at `cellPath`; one column unless
// `cellsPerLine` says more (a grid, `columnSpacing` between columns), the columns centred in the
// view. The content hangs from the view's top-left corner, where the list starts, so every row
// lies whole inside the view. Screens' templates build their lists with it:
//
//   VerticalListView<NoticeScrollView>(window, {0, -30}, {600, 840}, NOTICE_CELL, {580, 110}, PANEL, 12);
#pragma once
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/Vector.h"
#include "framework/TemplateKit.h"
#include "widgets/ReuseScrollSettings.h"

template <typename List>
List* VerticalListView(engine::GameObject& parent, engine::Vector2 offset, engine::Vector2 size, const char* cellPath,
                       engine::Vector2 cellSize, engine::Color backdrop, float spacing, int cellsPerLine = 1,
                       float columnSpacing = 0) {
    using namespace TemplateKit;
    auto& view = Box(parent, "ScrollView", offset, size);
    Picture(view, backdrop);
    auto& content = Box(view, "Content", {0, 0}, {0, 0});
    // Pinned at its top-left corner: the list's cells are placed from that corner.
    content.GetComponent<engine::RectTransform>()->pivot = {0, 1};
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    scroll->content = engine::Ref<engine::RectTransform>(content.GetComponent<engine::RectTransform>());
    scroll->vertical = true;
    scroll->horizontal = false;
    auto* list = view.AddComponent<List>();
    list->scrollDirection = Direction::Vertical;
    list->startPoint = StartPoint::TopLeft;
    list->cellObject = engine::Resources::Load(cellPath);
    list->cellCountPerLine = cellsPerLine;
    list->defaultCellSize = cellSize;
    list->spacing = {columnSpacing, spacing};
    // The columns centred across the view, 10 in from its edges at least.
    const float columns = cellSize.x * static_cast<float>(cellsPerLine) + columnSpacing * static_cast<float>(cellsPerLine - 1);
    const int side = std::max(10, static_cast<int>((size.x - columns) / 2));
    list->contentPadding = {side, side, 10, 10};
    return list;
}
