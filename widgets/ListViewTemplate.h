// A template's vertical list: a scroll view named "ScrollView" on a backdrop, its "Content", and
// the reusable list `List` whose cells come from the template at `cellPath`; one column unless
// `cellsPerLine` says more (a grid, `columnSpacing` between columns). Screens' templates build
// their lists with it:
//
//   VerticalListView<NoticeScrollView>(window, {0, -30}, {600, 840}, NOTICE_CELL, {580, 110}, PANEL, 12);
#pragma once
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
    list->contentPadding = {10, 10, 10, 10};
    return list;
}
