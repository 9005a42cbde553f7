/*
 * Opens the special daily calendar and, when the reply carries a reward, hands it a routine that
 * claims the day. That routine then reveals the granted chests, shows the offer for the current
 * day and finally reports the claim as ended.
 */
#include "modes/PopupSpecialDailyReward.h"

#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "lobby/MainWindowLinker.h"
#include "modes/PopupSpecialDailyRewardGetItem.h"
#include "modes/ChestReveals.h"

PopupSpecialDailyReward::Result PopupSpecialDailyReward::OpenPopup(std::shared_ptr<ResponseUpdateInit> reply) {
    const UserManager* model = UserManager::Instance.Get();
    const int counter = model ? model->SpecialDailyReward : 0;
    std::vector<DailyRewardProto> rows = CalendarRows(DataManager::SpecialDailyRewards());
    engine::Routine claim;
    // Without a reward the routine stays empty and the calendar opens with nothing to claim. The
    // rows are copied into the routine because the calendar needs them too.
    if (reply && reply->SpecialDailyReward) claim = CoWaitGetItem(engine::Ref<PopupSpecialDailyReward>(this), reply, rows);
    return OpenCalendar(rows, counter, std::move(claim));
}

engine::Routine PopupSpecialDailyReward::CoWaitGetItem(engine::Ref<PopupSpecialDailyReward> self,
                                                       std::shared_ptr<ResponseUpdateInit> reply,
                                                       std::vector<DailyRewardProto> rows) {
    // This reference points into the reply, which the routine's own shared pointer keeps alive
    // across the waits.
    const ResponseUpdateInit::DailyReward& record = *reply->SpecialDailyReward;
    co_await CoClaimDay(self, record, true);
    // Every chest the day granted, each as often as granted.
    co_await CoRevealEachChest<RequestOpenDailyRewardChest, ResponseOpenDailyRewardChest>(record.Chests);
    const UserManager* model = UserManager::Instance.Get();
    const int day = model ? model->SpecialDailyReward : 0;
    // Days count from 1: day 3 takes rows[2]. Day 0 or a day past the last row shows no offer.
    if (self && day >= 1 && day <= static_cast<int>(rows.size())) {
        self->mProtoData = SpecialDailyRewardProto{rows[static_cast<size_t>(day - 1)]};
        auto* registry = MainWindowLinker::Instance.Get();
        if (auto* offer = registry ? registry->PopupSpecialDailyRewardGetItem() : nullptr) {
            auto closed = offer->OpenPopup(self->mProtoData);
            co_await closed;
        }
    }
    // Reached with or without an offer.
    if (self) self->ClaimEnded();
}
