/*
 * Plays the reveal of merged cards through a pool of result slots. OpenPopup fills the two
 * material slots at once and starts CoOpenCards, which takes a slot for each card and lets that
 * slot time its own effect and card. Slots in use wait in mQueue_AliveSlots; Close hides them and
 * moves them to mQueue_Slots, from which TakeSlot serves the next opening.
 */
#include "cards/PopupSynthesisResult.h"

#include <memory>

#include "framework/ControlLookup.h"
#include "framework/InterfaceAnimation.h"

// A reused slot may still show the effect of its last card or be waiting to reveal it. Both are
// cleared first, or the old routine could put the earlier card over the new one.
void MergeResultCardSlot::Setup(const CardData& data) {
    for (auto* fx : {&mFx_Rare, &mFx_Unique, &mFx_Legend, &mFx_Back})
        if (*fx) (*fx)->SetActive(false);
    StopCoroutine(mShow);
    mShow = StartCoroutine(CoShow(engine::Ref<MergeResultCardSlot>(this), data));
}

// False during the delay, because CoShow hides the card slot until the wait is over.
bool MergeResultCardSlot::IsShowingCard() const {
    return mResultSlot && mResultSlot->gameObject().ActiveSelf() && mResultSlot->IsActive();
}

engine::Routine MergeResultCardSlot::CoShow(engine::Ref<MergeResultCardSlot> self, CardData card) {
    engine::Ref<engine::GameObject>* fx = nullptr;
    // A grade without an effect of its own leaves fx null and plays the back effect alone.
    switch (card.GradeType()) {
        case GradeType::Rare: fx = &self->mFx_Rare; break;
        case GradeType::Unique: fx = &self->mFx_Unique; break;
        case GradeType::Legend: fx = &self->mFx_Legend; break;
        default: break;
    }
    if (fx && *fx) (*fx)->SetActive(true);
    if (self->mFx_Back) self->mFx_Back->SetActive(true);
    if (self->mResultSlot) self->mResultSlot->gameObject().SetActive(false);
    co_await engine::WaitForSeconds(RESULT_DELAY);
    if (!self || !self->mResultSlot) co_return;
    self->mResultSlot->gameObject().SetActive(true);
    self->mResultSlot->SetupData(CardSlotType::SynthesisResult, std::make_shared<const CardData>(card), true);
}

void PopupSynthesisResult::Awake() {
    WindowBase::Awake();
    engine::GameObject& root = gameObject();
    mMaterialSlot_1 = FindControl<CardSlot>(root, "MaterialSlot_1");
    mMaterialSlot_2 = FindControl<CardSlot>(root, "MaterialSlot_2");
    mTemponarySlot = FindControl<MergeResultCardSlot>(root, "TemponarySlot");
    mAnim = FindControl<engine::Animator>(root, "Anim");
}

PopupSynthesisResult::Result PopupSynthesisResult::OpenPopup(const CardData& materialCard_1, const CardData& materialCard_2,
                                                             std::vector<CardData> resultCards) {
    Open();
    if (auto* anim = mAnim.Get()) mOpening = ExtensionComponents::StartUIAnimation(this, anim, false);
    // Each card is copied into its slot's data, so the caller's cards need not outlive this call.
    for (auto [slot, card] : {std::pair{&mMaterialSlot_1, &materialCard_1}, std::pair{&mMaterialSlot_2, &materialCard_2}}) {
        if (!*slot) continue;
        (*slot)->gameObject().SetActive(true);
        (*slot)->SetupData(CardSlotType::SynthesisResult, std::make_shared<const CardData>(*card), true);
    }
    StopCoroutine(mReveal);
    mReveal = StartCoroutine(CoOpenCards(engine::Ref<PopupSynthesisResult>(this), std::move(resultCards)));
    RenewWindowResult(mResult);
    return mResult;
}

// Takes a slot freed by an earlier Close, dropping those destroyed since, and makes a new one only
// when none is left. Null means there is no parent, no template or no instance; CoOpenCards then
// ends the reveal.
MergeResultCardSlot* PopupSynthesisResult::TakeSlot() {
    while (!mQueue_Slots.empty()) {
        engine::Ref<MergeResultCardSlot> slot = mQueue_Slots.front();
        mQueue_Slots.pop_front();
        if (slot) return slot.Get();
    }
    auto* original = mTemponarySlot.Get();
    engine::GameObject* parent = original && original->transform().Parent() ? &original->transform().Parent()->gameObject()
                                                                             : nullptr;
    if (!parent || !mResultSlotTemplate) return nullptr;
    engine::GameObjectPtr made = engine::Instantiate(mResultSlotTemplate, parent);
    if (!made) return nullptr;
    made->transform().localPosition = {};
    made->transform().localScale = engine::Vector3::One();
    made->transform().localRotation = 0;
    return made->GetComponent<MergeResultCardSlot>();
}

engine::Routine PopupSynthesisResult::CoOpenCards(engine::Ref<PopupSynthesisResult> self, std::vector<CardData> cards) {
    for (const CardData& card : cards) {
        MergeResultCardSlot* slot = self->TakeSlot();
        if (!slot) co_return;
        slot->gameObject().SetActive(true);
        // A reused slot keeps its old place among its siblings, so it is moved last to follow the
        // order of reveal.
        slot->transform().SetAsLastSibling();
        // Listed before the wait, so that Close can collect it even when the reveal is cut short.
        self->mQueue_AliveSlots.emplace_back(slot);
        slot->Setup(card);
        // The steps overlap: the second effect starts at 0.5 s, the first card appears at 0.7 s
        // and the second at 1.2 s.
        co_await engine::WaitForSeconds(REVEAL_STEP);
        if (!self) co_return;
    }
}

void PopupSynthesisResult::Close() {
    // Stopped before the slots are collected, or the reveal could go on adding slots to a closed
    // popup.
    StopCoroutine(mReveal);
    WindowBase::Close();
    while (!mQueue_AliveSlots.empty()) {
        engine::Ref<MergeResultCardSlot> slot = mQueue_AliveSlots.front();
        mQueue_AliveSlots.pop_front();
        if (!slot) continue;
        slot->gameObject().SetActive(false);
        mQueue_Slots.push_back(slot);
    }
    if (auto result = std::move(mResult)) result->Done();
}
