// On a lobby page whose content scrolls vertically: each drag is decided once, on its first
// clear move, as a page swipe (a tenth of the width sideways, tested first) or as a scroll of the
// page (a tenth of the height up or down). A swipe goes on to the page strip; a scroll stays in
// the view and ends with MAIN_OPENCLOSE_DIALOGS (0) for the current page.
#pragma once
#include "engine/DragHandler.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ScrollRect.h"

class MainSwipe;

class MainScrollSwipe : public engine::Component, public engine::DragHandler {
public:
    enum class SwipeType { None = 0, Main = 1, Local = 2 };

    void Awake() override;
    void Start() override;

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    SwipeType Decision() const { return mSwipeType; }

private:
    engine::Ref<MainSwipe> mSwiper;
    SwipeType mSwipeType = SwipeType::None;
    engine::Ref<engine::ScrollRect> mScrollRect;
    float mPercentThreshold = 0.1f;
    float mRectWidthSize = 0;
    float mRectHeightSize = 0;
};
