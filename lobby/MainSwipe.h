// The strip that holds the seven lobby pages side by side, one canvas width apart, and moves
// them under the finger. A drag moves the strip at most just under one page from where it began
// and never onto the empty end pages; released past a fifth of the width it glides to the
// neighbour, otherwise back. Bottom buttons move it straight to any page. Every glide lasts about
// 1/8 s and ends with MAIN_OPENCLOSE_DIALOGS (0) for the current page; a drag's start raises
// MAIN_OPEN_BEFORE_MOVE (1) so the neighbours get opened. The background layer "MainDepth"
// follows the strip.
#pragma once
#include "engine/DragHandler.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"
#include "lobby/MainSwipeType.h"

class MainSwipe : public CanvasBehaviour, public engine::DragHandler {
public:
    // Glide speed: the glide's parameter grows by frame time × this.
    static constexpr float SMOOTH_SPEED = 8.0f;

    void Awake() override;
    // First enabled (or first moved, whichever comes first): the strip at x 0 with the canvas
    // size, the background on it.
    void Start() override;

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    // Absolute drag limits: the anchored x of page 0 and of page 6.
    void SetupLimit(float left, float right);
    // A button move to page `type`, whose anchored position is `endPos`.
    void MoveToStraight(MainSwipeType type, engine::Vector3 endPos);
    // Forgets a drag that will get no end (a vertical scroll on a page took it).
    void CancelDrag() { mIsDrag = false; }

    MainSwipeType CurrentSwipeType() const { return mMainSwipeType; }
    bool IsDrag() const { return mIsDrag; }
    bool IsMoving() const { return !mMove.IsDone(); }
    engine::Vector3 PanelLocation() const { return mPanelLocation; }
    float WidthSize() const { return mRectWidthSize; }
    float PercentThreshold() const { return mPercentThreshold; }

private:
    engine::Routine SmoothMove(engine::Vector3 start, engine::Vector3 end);
    // Stops a glide still running, so two never write the strip at once.
    void StartSmoothMove(engine::Vector3 end);
    void EnsurePlaced();
    engine::Vector3 StripPosition() const;
    void SetStripPosition(engine::Vector3 position);

    engine::Ref<engine::RectTransform> mRect;
    engine::Ref<engine::RectTransform> mRect_MainBG;
    engine::Ref<engine::RectTransform> mMainCanvas;
    engine::Vector3 mPanelLocation;
    float mPercentThreshold = 0.2f;
    float mRectWidthSize = 0;
    MainSwipeType mMainSwipeType = MainSwipeType::Main;
    float mLimitLeft = 0, mLimitRight = 0;
    float mSelfLimitLeft = 0, mSelfLimitRight = 0;
    bool mIsDrag = false;
    bool mPlaced = false;
    engine::Coroutine mMove;
};
