// The result of a merge: the two material cards after it and the cards obtained, revealed one
// every REVEAL_STEP seconds, each in a MergeResultCardSlot that plays its grade's effect and shows
// the card RESULT_DELAY seconds later. Result slots are made on demand and kept for later openings.
//
//   auto closed = registry->PopupSynthesisResult()->OpenPopup(first, second, results);
//   co_await closed;
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "backend/CardData.h"
#include "cards/slot/CardSlot.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "framework/WindowBase.h"
#include "framework/WindowResult.h"

class MergeResultCardSlot : public engine::Component {
public:
    static constexpr float RESULT_DELAY = 0.7f;

    void Setup(const CardData& data);
    bool IsShowingCard() const;

    engine::Ref<CardSlot> mResultSlot;
    engine::Ref<engine::GameObject> mFx_Rare, mFx_Unique, mFx_Legend, mFx_Back;

private:
    static engine::Routine CoShow(engine::Ref<MergeResultCardSlot> self, CardData card);
    engine::Coroutine mShow;
};

class PopupSynthesisResult : public WindowBase {
public:
    using Result = std::shared_ptr<WindowResult<>>;
    static constexpr float REVEAL_STEP = 0.5f;

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    Result OpenPopup(const CardData& materialCard_1, const CardData& materialCard_2, std::vector<CardData> resultCards);
    void Close() override;
    void OnBackButton() override { Close(); }

    engine::Ref<CardSlot> mMaterialSlot_1, mMaterialSlot_2;
    engine::Ref<MergeResultCardSlot> mTemponarySlot;
    // Made under the template slot's parent when no free slot is left.
    std::shared_ptr<const engine::Template> mResultSlotTemplate;
    std::deque<engine::Ref<MergeResultCardSlot>> mQueue_Slots;
    std::deque<engine::Ref<MergeResultCardSlot>> mQueue_AliveSlots;
    engine::Ref<engine::Animator> mAnim;

private:
    MergeResultCardSlot* TakeSlot();
    static engine::Routine CoOpenCards(engine::Ref<PopupSynthesisResult> self, std::vector<CardData> cards);
    Result mResult;
    engine::Coroutine mReveal;
    engine::Coroutine mOpening;
};
