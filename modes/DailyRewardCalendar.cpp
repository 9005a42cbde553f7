/*
 * Runs a login calendar from opening to the finished result. OpenCalendar fills the day slots,
 * hands the caller a result to wait on and starts the claim, whose shared steps are in CoClaimDay.
 * The result is done only when the window is closed and the claim has ended: Close completes it if
 * no claim runs, otherwise ClaimEnded does. A claim routine must therefore call ClaimEnded last,
 * or a calendar closed early leaves its caller waiting.
 */
#include "modes/DailyRewardCalendar.h"

#include <string>

#include "backend/ResponseApply.h"
#include "backend/UserManager.h"
#include "engine/Log.h"
#include "framework/ControlLookup.h"
#include "framework/InterfaceAnimation.h"
#include "lobby/LobbyCalls.h"

void DailyRewardCalendar::Awake() {
    WindowBase::Awake();
    mRewardSlots = FindControlArray<DailyRewardSlot>(gameObject(), "RewardSlots");
}

DailyRewardCalendar::Result DailyRewardCalendar::OpenCalendar(const std::vector<DailyRewardProto>& rows, int counter,
                                                              engine::Routine claim) {
    Open();
    if (rows.size() > mRewardSlots.size())
        engine::Log::Warning("The calendar " + gameObject().Name() + " has " + std::to_string(mRewardSlots.size()) +
                             " day slots for " + std::to_string(rows.size()) + " rows; the last rows are not shown");
    for (size_t i = 0; i < mRewardSlots.size(); ++i) {
        auto* slot = mRewardSlots[i].Get();
        if (!slot) continue;
        // A table shorter than the calendar: the days it has no row for are not shown.
        slot->gameObject().SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        const DailyRewardProto& row = rows[i];
        // ItemID means a card or a chest depending on the type. Only card rows get card data; the
        // slot reads the same id as a chest id for chest rows.
        auto card = row.ItemType == RewardItemType::Card ? std::make_shared<CardData>(row.ItemID, row.Count) : nullptr;
        slot->Setup(row.ItemType, row.Count, static_cast<int>(i) + 1, std::move(card), row.ItemID);
        // A counter of 3 checks indexes 0 to 2, the first three days; 0 checks none.
        slot->CheckAlreadyGetItems(counter - 1 >= static_cast<int>(i));
    }
    RenewWindowResult(mResult);
    // The caller needs its own reference, since completing the result moves mResult out. The claim
    // starts after this, when the slots and the result are ready for it.
    Result result = mResult;
    if (claim.Valid()) mClaim = StartCoroutine(std::move(claim));
    return result;
}

void DailyRewardCalendar::Close() {
    WindowBase::Close();
    if (IsClaiming()) return;   // done when the claim ends
    // Moving the pointer out leaves mResult null, so a second Close can't complete the same result
    // again.
    if (auto result = std::move(mResult)) result->Done();
}

void DailyRewardCalendar::ClaimEnded() {
    // The player is still looking at the calendar; the later Close completes the result.
    if (IsCanvasActive()) return;
    if (auto result = std::move(mResult)) result->Done();
}

engine::Routine DailyRewardCalendar::CoClaimDay(engine::Ref<DailyRewardCalendar> self, DailyRewardMembers record,
                                                bool special) {
    UserManager* model = UserManager::Instance.Get();
    if (!model || !self) co_return;
    // The counters are set before the first wait, so the day already counts as taken while its
    // animation plays.
    model->NewGetCardCount = record.NewGetCardCount;
    (special ? model->SpecialDailyReward : model->DailyRewardNumber) = record.DailyRewardNum;

    // DailyRewardNum counts from 1: day 3 is slot 2. A number outside the slots skips the mark and
    // the animation, but the rewards below are still applied.
    const int index = record.DailyRewardNum - 1;
    auto* slot = index >= 0 && index < static_cast<int>(self->mRewardSlots.size()) ? self->mRewardSlots[index].Get()
                                                                                   : nullptr;
    if (slot) {
        slot->CheckAlreadyGetItems(true);
        if (auto* anim = slot->GetAnim()) {
            engine::Coroutine played = ExtensionComponents::StartUIAnimation(self.Get(), anim, false);
            co_await played;
        }
    }
    // Fetched again because the manager may have gone during the animation.
    model = UserManager::Instance.Get();
    if (!model) co_return;
    response::IfPresent(record.FreeCash, model->Currency.FreeCash);
    response::IfPresent(record.Gold, model->Currency.Gold);
    response::IfPresent(record.Heart, model->Currency.Heart);
    response::IfGranted(record.GetBead, record.UpgradeBead, model->Currency.UpgradeBead);
    if (!record.Cards.empty()) {
        // Waited for, so the claim doesn't end before the cards are in.
        engine::Coroutine cards = model->UpdateCards(record.Cards);
        co_await cards;
    }
}
