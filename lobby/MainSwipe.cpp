/*
 * Moves the page strip by drag, by release and by button, with the background copying its
 * position. mPanelLocation is the resting place of the current page: drags are measured from it,
 * and it changes only when another page is chosen. Releases and button moves end in one glide,
 * whose last act is to announce the page.
 */
#include "lobby/MainSwipe.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameEvent.h"
#include "lobby/MainDialogBase.h"

namespace {
float SmoothStep01(float t) {
    // The glide's last step passes t above 1; unclamped, the curve would turn back from the
    // target. Within range it eases both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void MainSwipe::Awake() {
    CanvasBehaviour::Awake();
    mRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    auto* depth = engine::GameObject::Find("MainDepth");
    mRect_MainBG = engine::Ref<engine::RectTransform>(depth ? depth->GetComponent<engine::RectTransform>() : nullptr);
    mMainCanvas = engine::Ref<engine::RectTransform>(FindMainCanvas(gameObject()));
}

void MainSwipe::Start() { EnsurePlaced(); }

// Runs its body once, from whichever of Start, a drag or a button move comes first. The canvas
// size is applied before the width is read, as limits and page steps depend on that width.
void MainSwipe::EnsurePlaced() {
    auto* rect = mRect.Get();
    if (mPlaced || !rect) return;
    mPlaced = true;
    if (auto* canvas = mMainCanvas.Get()) rect->sizeDelta = canvas->Size();
    rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
    if (auto* bg = mRect_MainBG.Get()) {
        bg->SetAnchoredPosition(rect->AnchoredPosition());
        bg->sizeDelta = rect->sizeDelta;
    }
    mRectWidthSize = rect->Size().x;
    mPanelLocation = StripPosition();
}

engine::Vector3 MainSwipe::StripPosition() const {
    auto* rect = mRect.Get();
    if (!rect) return {};
    auto p = rect->AnchoredPosition();
    return {p.x, p.y, 0};
}

void MainSwipe::SetStripPosition(engine::Vector3 position) {
    auto* rect = mRect.Get();
    if (!rect) return;
    rect->SetAnchoredPosition({position.x, position.y});
    if (auto* bg = mRect_MainBG.Get()) bg->SetAnchoredPosition(rect->AnchoredPosition());
}

// Left must be the smaller x. Until this is called both limits are 0, and OnDrag turns down every
// position.
void MainSwipe::SetupLimit(float left, float right) {
    mLimitLeft = left;
    mLimitRight = right;
}

void MainSwipe::OnBeginDrag(const engine::PointerEvent&) {
    EnsurePlaced();
    if (mIsDrag) return;
    mIsDrag = true;
    float x = StripPosition().x;
    // The left limit is the larger x, since the strip moves right to show the page on the left. At
    // x 0 and width 1000 the drag stays strictly between -1000 and 1000.
    mSelfLimitLeft = x + mRectWidthSize;
    mSelfLimitRight = x - mRectWidthSize;
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPEN_BEFORE_MOVE, static_cast<int>(mMainSwipeType));
}

void MainSwipe::OnDrag(const engine::PointerEvent& event) {
    // Resting at -1000, a press at 800 dragged to 500 gives -1000 - 300 = -1300.
    float c = mPanelLocation.x - (event.pressPosition.x - event.position.x);
    // The strip waits where it is rather than sticking to a limit.
    if (c <= mLimitLeft || c >= mLimitRight || c >= mSelfLimitLeft || c <= mSelfLimitRight) return;
    SetStripPosition({c, mPanelLocation.y, 0});
}

void MainSwipe::OnEndDrag(const engine::PointerEvent& event) {
    mIsDrag = false;
    if (StripPosition().y > 0 || mRectWidthSize <= 0) {
        StartSmoothMove(mPanelLocation);
        return;
    }
    // Positive when the finger went left, towards the next page. With width 1000, press 800 and
    // release 500 give 0.3: page 3 becomes 4 and the target lies 1000 further left. The width
    // check above keeps this division valid.
    float f = (event.pressPosition.x - event.position.x) / mRectWidthSize;
    if (std::fabs(f) < mPercentThreshold) {
        StartSmoothMove(mPanelLocation);
        return;
    }
    int page = static_cast<int>(mMainSwipeType) + (f > 0 ? 1 : -1);
    engine::Vector3 target = mPanelLocation + engine::Vector3{f > 0 ? -mRectWidthSize : mRectWidthSize, 0, 0};
    if (page <= MainSwipePages::FIRST || page >= MainSwipePages::LAST) {
        StartSmoothMove(mPanelLocation);
        return;
    }
    // Page and resting place change before the glide starts, so its closing event and the next
    // drag already use the new page.
    mPanelLocation = target;
    mMainSwipeType = static_cast<MainSwipeType>(page);
    StartSmoothMove(target);
}

void MainSwipe::MoveToStraight(MainSwipeType type, engine::Vector3 endPos) {
    EnsurePlaced();
    mMainSwipeType = type;
    // The strip moves opposite to the page: one standing at 2000 is shown with the strip at -2000.
    mPanelLocation = -endPos;
    StartSmoothMove(mPanelLocation);
}

void MainSwipe::StartSmoothMove(engine::Vector3 end) {
    // A stopped glide never reaches its closing event; the new one starts from wherever the strip
    // stands.
    if (!mMove.IsDone()) StopCoroutine(mMove);
    mMove = StartCoroutine(SmoothMove(StripPosition(), end));
}

engine::Routine MainSwipe::SmoothMove(engine::Vector3 start, engine::Vector3 end) {
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime() * SMOOTH_SPEED;
        SetStripPosition(engine::Vector3::Lerp(start, end, SmoothStep01(t)));
        co_await engine::NextFrame();
        // Tested after the wait, so the final position stands for a frame before the event. At 60
        // frames a second t grows by about 0.13, which makes eight steps.
        if (t > 1) break;
    }
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPENCLOSE_DIALOGS, static_cast<int>(mMainSwipeType));
}
