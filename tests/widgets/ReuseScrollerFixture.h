/*
 * Shared base for the list tests: a cell that remembers what it was filled with, a list of
 * integers, a settings struct with defaults, and a fixture that turns those settings into a live
 * list. MakeList assembles the object while it is inactive, hands it the data and then activates
 * it. As the list fills its cells, each one reports its item through a static pointer to the
 * fixture's counter map.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "widgets/ReuseScroller.h"

// A cell that records every item it is filled with.
class NumberCell : public ReuseCell, public IReuseCell<int> {
public:
    // Cells are created by the list from a template, so a test cannot hand each one a counter; the
    // static pointer reaches them all. While it is null nothing is counted.
    static inline std::map<int, int>* bindCounts = nullptr;
    void UpdateContent(const int& item) override {
        shown = item;
        if (bindCounts) ++(*bindCounts)[item];
    }
    void OnSelectionUpdate(bool selected) override { this->selected = selected; }
    // Items start at 0, so -1 marks a cell that has not been filled yet.
    int shown = -1;
    bool selected = false;
};

// Gives the list template a concrete class that can be added as a component.
class NumberScrollView : public ReuseScroller<int> {};

// The defaults describe one column of 1000 items in a view 720 high, with a step of 100 + 20 = 120
// from one line to the next. A test changes just the fields it is about.
struct ListSetup {
    Direction direction = Direction::Vertical;
    StartPoint start = StartPoint::TopLeft;
    int perLine = 1;
    engine::Vector2 cellSize{100, 100};
    engine::Vector2 spacing{20, 20};
    ContentPadding padding;
    int blankPositions = 0;
    engine::Vector2 viewSize{600, 720};
    int items = 1000;
};

// A list object built the way a screen template builds it: settings first, then set-up.
class ReuseScrollerTest : public EngineTest {
protected:
    ReuseScrollerTest() { NumberCell::bindCounts = &binds; }
    // The map belongs to the fixture, so the static pointer must be cleared before the map goes
    // away.
    ~ReuseScrollerTest() override { NumberCell::bindCounts = nullptr; }

    NumberScrollView* MakeList(const ListSetup& s) {
        auto object = engine::GameObject::Create("NumberScrollView");
        // Activation at the end starts the list's set-up, so settings and data have to be complete
        // by then.
        object->SetActive(false);
        auto* own = object->AddComponent<engine::RectTransform>();
        // With both anchors on one point, sizeDelta is the actual size of the view and does not
        // depend on a parent.
        own->anchorMin = own->anchorMax = {0, 0};
        own->pivot = {0, 0};
        own->sizeDelta = s.viewSize;
        auto contentObject = engine::GameObject::Create("Content", object.get());
        auto* content = contentObject->AddComponent<engine::RectTransform>();
        bool left = s.start == StartPoint::TopLeft || s.start == StartPoint::BottomLeft;
        bool top = s.start == StartPoint::TopLeft || s.start == StartPoint::TopRight;
        // Puts the content's pivot in the corner where the list starts: TopLeft gives {0, 1} and
        // BottomRight gives {1, 0}.
        content->pivot = {left ? 0.0f : 1.0f, top ? 1.0f : 0.0f};
        auto* scroll = object->AddComponent<engine::ScrollRect>();
        scroll->content = engine::Ref<engine::RectTransform>(content);
        scroll->vertical = s.direction == Direction::Vertical;
        scroll->horizontal = !scroll->vertical;
        auto* list = object->AddComponent<NumberScrollView>();
        list->scrollDirection = s.direction;
        list->startPoint = s.start;
        list->cellObject = CellTemplate();
        list->cellCountPerLine = s.perLine;
        list->defaultCellSize = s.cellSize;
        list->spacing = s.spacing;
        list->contentPadding = s.padding;
        list->PositionDeltaIndex = s.blankPositions;
        std::vector<int> items(s.items);
        // Each item equals its own index, so the number a cell shows is also its place in the
        // data.
        for (int i = 0; i < s.items; ++i) items[i] = i;
        list->SetCellData(items);
        object->SetActive(true);
        objects.push_back(object);
        return list;
    }

    static std::shared_ptr<const engine::Template> CellTemplate() {
        // Built on first use and then shared by every list, since the template holds no state of a
        // single test.
        static auto t = std::make_shared<const engine::Template>("Test/NumberCell", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<NumberCell>();
        });
        return t;
    }

    // Finds a cell by list position, whether or not it is active, so callers check ActiveSelf
    // themselves. The result is null when no cell holds that position, and a cell may be given
    // another position after scrolling.
    static ReuseCell* CellAt(NumberScrollView* list, int position) {
        for (auto* c : list->Cells())
            if (c->PositionIndex == position) return c;
        return nullptr;
    }

    std::map<int, int> binds;
    std::vector<engine::GameObjectPtr> objects;
};
