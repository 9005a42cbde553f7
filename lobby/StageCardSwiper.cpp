/*
 * Turns a vertical drag into the motion of one chapter card and keeps unused cards in a pool. The
 * drag start stores a base position, each drag step places the current card relative to it, and
 * the drag end starts a routine that either finishes the step or brings the card back. A downward
 * pull aims at the next card, an upward one puts the previous card in the current card's place.
 * One coroutine handle holds the running move, and the dialog's input stays locked while it runs.
 */
#include "lobby/StageCardSwiper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/BundleTemplates.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "framework/BundleNames.h"
#include "framework/ControlLookup.h"

namespace {

// Progress per second: a move takes about 1 / 8 = 0.125 seconds, whatever its distance.
constexpr float MOVE_SPEED = 8.0f;

// Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 gives 0.5. The clamp keeps an
// overshooting last frame at exactly 1.
float SmoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Holds the dialog's input lock for as long as it lives: a move that is stopped midway (its
// routine's frame destroyed) still gives the lock back.
class MoveLock {
public:
    explicit MoveLock(DialogBase* dialog) : mDialog(dialog) {
        if (dialog) dialog->LockInput();
    }
    ~MoveLock() { Release(); }
    MoveLock(const MoveLock&) = delete;
    MoveLock& operator=(const MoveLock&) = delete;
    // The reference is cleared after the unlock, so the destructor's second call does nothing and
    // each lock is given back once.
    void Release() {
        if (auto* dialog = mDialog.Get()) dialog->UnlockInput();
        mDialog.Reset();
    }

private:
    engine::Ref<DialogBase> mDialog;
};

}  // namespace

StageCardSwiper::StageInfo::StageInfo(const StageProto& proto, engine::RectTransform* rect)
    : Rect(rect), ProtoData(proto) {
    if (rect) Text_Chapter = FindControl<engine::Text>(rect->gameObject(), "Text_Chapter");
}

void StageCardSwiper::SetCards(Card current, Card next, Card prev) {
    mCurrentData = std::move(current);
    mNextData = std::move(next);
    mPrevData = std::move(prev);
}

engine::Vector3 StageCardSwiper::CardPosition() const {
    auto* rect = mCurrentData ? mCurrentData->Rect.Get() : nullptr;
    if (!rect) return {};
    auto p = rect->AnchoredPosition();
    return {p.x, p.y, 0};
}

void StageCardSwiper::SetCardPosition(engine::Vector3 position) {
    if (auto* rect = mCurrentData ? mCurrentData->Rect.Get() : nullptr) rect->SetAnchoredPosition({position.x, position.y});
}

void StageCardSwiper::OnBeginDrag(const engine::PointerEvent&) {
    mPanelLocation = CardPosition();
    mIsInitLocation = false;
    mTemponaryCurrentData.reset();
}

void StageCardSwiper::OnDrag(const engine::PointerEvent& event) {
    // Positive when the pointer is below the point of the press (y grows upwards).
    const float diff = event.pressPosition.y - event.position.y;
    if (mSwipeType == StageSwipeType::NONE) {
        StageSwipeType candidate;
        if (diff >= 0) {
            if (!mNextData) return;
            candidate = StageSwipeType::NEXT;
        } else {
            if (!mPrevData) return;
            // Done once per drag: on later steps the previous card has already moved and is
            // already the current one, so reading again would add up the offset and lose the card
            // to restore.
            if (!mIsInitLocation) {
                if (auto* rect = mPrevData->Rect.Get()) {
                    auto p = rect->AnchoredPosition();
                    mPanelLocation = {p.x, p.y, 0};
                }
                mTemponaryCurrentData = mCurrentData;
                mIsInitLocation = true;
            }
            mCurrentData = mPrevData;
            if (auto* rect = mCurrentData->Rect.Get()) rect->gameObject().transform().SetAsLastSibling();
            candidate = StageSwipeType::PREV;
        }
        // With the defaults the limit is 876 * 0.2 = 175.2: a drag of 180 decides the swipe, one
        // of 170 does not. Once decided, the direction holds until SetupRects clears it.
        if (mRectHeightSize > 0 && std::fabs(diff / mRectHeightSize) >= mPercentThreshold) mSwipeType = candidate;
    }
    SetCardPosition(mPanelLocation - engine::Vector3{0, diff, 0});
}

void StageCardSwiper::OnEndDrag(const engine::PointerEvent&) {
    if (mSwipeType == StageSwipeType::NONE) {
        StartMove(CoWaitDontMove());
        return;
    }
    // A previous card resting at y -876 and dragged up by 300 stands at -576; the end is -876 +
    // 876 = 0.
    const float step = mSwipeType == StageSwipeType::NEXT ? -mRectHeightSize : mRectHeightSize;
    const engine::Vector3 end = mPanelLocation + engine::Vector3{0, step, 0};
    StartMove(SmoothMove(CardPosition(), end));
    mPanelLocation = end;
}

void StageCardSwiper::StartMove(engine::Routine routine) {
    // The old move must stop first, or two routines would write the card's position in the same
    // frames.
    if (!mMove.IsDone()) StopCoroutine(mMove);
    mMove = StartCoroutine(std::move(routine));
}

engine::Routine StageCardSwiper::SmoothMove(engine::Vector3 startPos, engine::Vector3 endPos) {
    MoveLock lock(this);
    float t = 0;
    while (true) {
        t += engine::Time::DeltaTime() * MOVE_SPEED;
        SetCardPosition(engine::Vector3::Lerp(startPos, endPos, SmoothStep01(t)));
        co_await engine::NextFrame();
        // Tested after the position is set, so the last step has been placed at the end position
        // before the loop ends.
        if (t > 1) break;
    }
    SetupRects();
    lock.Release();
}

engine::Routine StageCardSwiper::CoWaitDontMove() {
    co_await SmoothMove(CardPosition(), mPanelLocation);
    // Set only when the drag had swapped in the previous card: both cards go back to their roles
    // once the motion is over.
    if (mTemponaryCurrentData) {
        mPrevData = mCurrentData;
        mCurrentData = mTemponaryCurrentData;
    }
}

void StageCardSwiper::SetupRects() {
    if (auto* rect = mCurrentData ? mCurrentData->Rect.Get() : nullptr) rect->gameObject().transform().SetAsLastSibling();
    mSwipeType = StageSwipeType::NONE;
}

StageCardSwiper::Card StageCardSwiper::CreateOrGetChapter(const StageProto& proto, engine::Vector2 pos, bool isLast) {
    Card card;
    if (auto pooled = mDic_ChapterPool.find(proto.Chapter); pooled != mDic_ChapterPool.end()) {
        card = pooled->second;
        // A card in use is not in the pool, so the same card cannot be handed out twice. A pooled
        // card whose object is gone is dropped here too; that call returns null and the next one
        // makes a new card.
        mDic_ChapterPool.erase(pooled);
    } else {
        const std::string name = "Chapter" + std::string(engine::EnumName(proto.Chapter));
        auto made = engine::Instantiate(engine::BundleTemplates::Load(BundleNames::Battle_Effect, name), &gameObject());
        auto* rect = made ? made->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return nullptr;
        card = std::make_shared<StageInfo>(proto, rect);
    }
    auto* rect = card->Rect.Get();
    if (!rect) return nullptr;
    auto& object = rect->gameObject();
    object.transform().SetParent(&gameObject(), false);
    rect->SetAnchoredPosition(pos);
    object.transform().localScale = engine::Vector3::One();
    if (isLast) object.transform().SetAsLastSibling();
    else object.transform().SetAsFirstSibling();
    object.SetActive(true);
    return card;
}

void StageCardSwiper::ReturnToPool(const Card& chapter) {
    if (!chapter) return;
    if (auto* rect = chapter->Rect.Get()) rect->gameObject().SetActive(false);
    // One card per chapter: returning a second card of the same chapter replaces the first in the
    // pool.
    mDic_ChapterPool[chapter->ProtoData.Chapter] = chapter;
}
