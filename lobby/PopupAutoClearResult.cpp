/*
 * Shows the answer of an auto clear that PopupAutoClear has already applied or begun to apply;
 * nothing here changes the account. OpenPopup rewrites the texts, hides the old card slots and
 * fills them again from the answer. It returns a result that Close completes.
 */
#include "lobby/PopupAutoClearResult.h"

#include <string>

#include "backend/CardData.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "lobby/slot/StageRewardSlot.h"

void PopupAutoClearResult::Awake() {
    WindowBase::Awake();
    auto& root = gameObject();
    mText_Gold = FindControl<engine::Text>(root, "Text_Gold");
    mText_Exp = FindControl<engine::Text>(root, "Text_Exp");
    mObj_Empty = FindControlRef(root, "Obj_Empty");
    mRewardSlots = FindControlArray<StageRewardSlot>(root, "RewardSlots");
}

PopupAutoClearResult::Result PopupAutoClearResult::OpenPopup(const ResponseStageAutoClear& response) {
    Open();
    if (auto* gold = mText_Gold.Get()) gold->text = std::to_string(response.GetGold);
    if (auto* exp = mText_Exp.Get()) exp->text = std::to_string(response.GetExp);
    // The slots are reused between openings, so those beyond the new number of cards must not keep
    // showing earlier gains.
    for (auto& slot : mRewardSlots)
        if (auto* s = slot.Get()) s->gameObject().SetActive(false);
    if (auto* empty = mObj_Empty.Get()) empty->SetActive(response.GetCards.empty());
    // The pieces gained are in GetCards; Cards holds the updated records, possibly of other cards.
    std::size_t i = 0;
    for (const auto& [id, pieces] : response.GetCards) {
        // The index is checked before the slot is read. With three cards and two slots, two cards
        // are shown, the third is logged and the loop ends; an unlinked slot ends it too.
        auto* slot = i < mRewardSlots.size() ? mRewardSlots[i].Get() : nullptr;
        if (!slot) {
            engine::Log::Warning("Auto clear result: more cards than slots");
            break;
        }
        ++i;
        slot->gameObject().SetActive(true);
        slot->Setup(RewardItemType::Card, pieces, std::make_shared<CardData>(id, pieces), id);
    }
    RenewWindowResult(mResult);
    return mResult;
}

void PopupAutoClearResult::Close() {
    WindowBase::Close();
    if (auto result = std::move(mResult)) result->Done();
}
