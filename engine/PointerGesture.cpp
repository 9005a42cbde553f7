#include "engine/PointerGesture.h"

#include "engine/Input.h"

namespace engine {
namespace {
void Post(InputKind kind, Vector2 position, Vector2 delta = {}) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.delta = delta;
    // The gesture's Press went out before: a tap or a drag brings no second down.
    e.afterPress = kind == InputKind::Tap || kind == InputKind::DragBegin;
    Input::Post(std::move(e));
}
}  // namespace

void PointerGesture::Press(Vector2 point) {
    if (mPressed) Release(mLast);  // a second press without a release: close the first
    mPressed = true;
    mDragging = false;
    mPress = mLast = point;
    Post(InputKind::Press, point);
}

void PointerGesture::Move(Vector2 point) {
    if (!mPressed) return;
    if (!mDragging) {
        if (Vector2::Distance(point, mPress) < kDragThreshold) return;
        mDragging = true;
        Post(InputKind::DragBegin, mPress);
    }
    if (point == mLast) return;
    Post(InputKind::DragMove, point, point - mLast);
    mLast = point;
}

void PointerGesture::Release(Vector2 point) {
    if (!mPressed) return;
    Move(point);
    if (mDragging)
        Post(InputKind::DragEnd, point);
    else
        Post(InputKind::Tap, point);
    mPressed = mDragging = false;
}

void PointerGesture::Cancel() {
    if (mDragging)
        Post(InputKind::DragEnd, mLast);
    else if (mPressed)
        Post(InputKind::Release, mLast);
    mPressed = mDragging = false;
}

}  // namespace engine
