// The piece of a screen template that holds a recycling list: a view named "ScrollView" with its
// backdrop, its "Content" rectangle and scroll view, and the list component of type List whose
// cells come from the template at `cellPath` (register the cell template first).
//
//   auto* list = ReuseScrollerTemplate::ListView<NoticeScrollView>(window, {0, -30}, {600, 840},
//                                                                 NOTICE_LIST_CELL, {580, 110});
#pragma once
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "framework/TemplateKit.h"
#include "widgets/ReuseScrollSettings.h"

namespace ReuseScrollerTemplate {

// A vertical list of `cellsPerLine` columns.
template <typename List>
List* ListView(engine::GameObject& parent, engine::Vector2 offset, engine::Vector2 size, const char* cellPath,
               engine::Vector2 cellSize, engine::Color backdrop = {0.22f, 0.24f, 0.31f, 1}, int cellsPerLine = 1,
               engine::Vector2 spacing = {0, 12}) {
    auto& view = TemplateKit::Box(parent, "ScrollView", offset, size);
    TemplateKit::Picture(view, backdrop);
    auto& content = TemplateKit::Box(view, "Content", {0, 0}, {0, 0});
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
    list->spacing = spacing;
    list->contentPadding = {10, 10, 10, 10};
    return list;
}

}  // namespace ReuseScrollerTemplate
