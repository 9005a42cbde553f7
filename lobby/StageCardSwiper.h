// A vertical swiper of chapter cards: a drag past a fifth of a card's height moves the current
// card one card height up or down with a smooth motion; a shorter drag brings it back. Cards come
// from the battle-effect bundle's "Chapter<name>" templates and are pooled per chapter.
//
// Nothing in the game feeds it yet: a caller makes the cards with CreateOrGetChapter and names
// the current, next and previous ones with SetCards.
#pragma once
#include <map>
#include <memory>

#include "data/StageRows.h"
#include "engine/DragHandler.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "framework/DialogBase.h"

enum class StageSwipeType { NONE = 0, PREV = 1, NEXT = 2 };

class StageCardSwiper : public DialogBase, public engine::DragHandler {
public:
    struct StageInfo {
        StageInfo(const StageProto& proto, engine::RectTransform* rect);
        engine::Ref<engine::RectTransform> Rect;
        StageProto ProtoData;
        engine::Ref<engine::Text> Text_Chapter;
    };
    using Card = std::shared_ptr<StageInfo>;

    void Open() override { DialogBase::Open(); }
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    engine::Routine SmoothMove(engine::Vector3 startPos, engine::Vector3 endPos);
    engine::Routine CoWaitDontMove();
    // The current card on top; the swipe decided no more.
    void SetupRects();
    // The pooled card of the row's chapter, or a new one; placed at `pos` under the swiper, drawn
    // on top when `isLast`, else beneath the others. Null when the bundle has no such card.
    Card CreateOrGetChapter(const StageProto& proto, engine::Vector2 pos, bool isLast);
    void ReturnToPool(const Card& chapter);

    void SetCards(Card current, Card next, Card prev);
    const Card& CurrentData() const { return mCurrentData; }
    const Card& PrevData() const { return mPrevData; }
    StageSwipeType SwipeType() const { return mSwipeType; }

    float mPercentThreshold = 0.2f;
    float mRectHeightSize = 876;

private:
    engine::Vector3 CardPosition() const;
    void SetCardPosition(engine::Vector3 position);
    void StartMove(engine::Routine routine);

    Card mCurrentData, mNextData, mPrevData, mTemponaryCurrentData;
    engine::Vector2 mPrevPos{0, -876};
    engine::Vector3 mPanelLocation;
    bool mIsInitLocation = false;
    StageSwipeType mSwipeType = StageSwipeType::NONE;
    std::map<::Chapter, Card> mDic_ChapterPool;
    engine::Coroutine mMove;
};
