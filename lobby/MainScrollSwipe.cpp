/*
 * Decides whether a drag on a scrolling page belongs to the page strip or to the page's own scroll
 * view. The strip hears every begin at once, but moves and the end reach it only after the drag is
 * decided as Main. A drag that ends any other way is cancelled on the strip instead.
 */
#include "lobby/MainScrollSwipe.h"

#include <cmath>

#include "engine/RectTransform.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "lobby/MainSwipe.h"

void MainScrollSwipe::Awake() {
    // The search starts at the parent; without a strip above, the handlers skip their calls to it.
    auto* object = gameObject().Parent();
    mSwiper = engine::Ref<MainSwipe>(object ? object->GetComponentInParent<MainSwipe>() : nullptr);
    mScrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
}

void MainScrollSwipe::Start() {
    if (auto* scroll = mScrollRect.Get()) scroll->vertical = false;
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        mRectWidthSize = rect->Size().x;
        mRectHeightSize = rect->Size().y;
    }
}

void MainScrollSwipe::OnBeginDrag(const engine::PointerEvent& event) {
    if (auto* swiper = mSwiper.Get()) swiper->OnBeginDrag(event);
    if (auto* scroll = mScrollRect.Get()) scroll->vertical = true;
}

void MainScrollSwipe::OnDrag(const engine::PointerEvent& event) {
    switch (mSwipeType) {
        case SwipeType::Main:
            // The deciding move itself is not passed on. Nothing is lost, because the strip
            // measures from the press position and catches up on the next move.
            if (auto* swiper = mSwiper.Get()) swiper->OnDrag(event);
            return;
        case SwipeType::Local: return;
        case SwipeType::None: break;
    }
    // Both distances are fractions of the page's own size, and a size of 0 never decides. On a
    // 1000 by 2000 page, 120 sideways and 400 up gives 0.12 and 0.2: Main, since sideways is
    // tested first.
    float sideways = mRectWidthSize > 0 ? std::fabs(event.pressPosition.x - event.position.x) / mRectWidthSize : 0;
    float upright = mRectHeightSize > 0 ? std::fabs(event.pressPosition.y - event.position.y) / mRectHeightSize : 0;
    if (sideways >= mPercentThreshold) {
        mSwipeType = SwipeType::Main;
        if (auto* scroll = mScrollRect.Get()) scroll->vertical = false;
    } else if (upright >= mPercentThreshold) {
        mSwipeType = SwipeType::Local;
    }
}

void MainScrollSwipe::OnEndDrag(const engine::PointerEvent& event) {
    auto* swiper = mSwiper.Get();
    if (mSwipeType == SwipeType::Main) {
        if (swiper) swiper->OnEndDrag(event);
    } else if (swiper) {
        // The strip heard this drag begin but gets no end: without this its next drag would
        // open no neighbours.
        swiper->CancelDrag();
        // Drags too short to be decided come here as well.
        EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPENCLOSE_DIALOGS,
                                               static_cast<int>(swiper->CurrentSwipeType()));
    }
    mSwipeType = SwipeType::None;
}
