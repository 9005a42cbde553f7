/*
 * Opens the login calendar at the player's current day and, when the reply carries a reward, hands
 * it a routine that claims that day; otherwise the routine stays empty.
 */
#include "modes/PopupDailyReward.h"

#include "backend/UserManager.h"
#include "data/DataManager.h"

PopupDailyReward::Result PopupDailyReward::OpenPopup(std::shared_ptr<ResponseUpdateInit> reply) {
    const UserManager* model = UserManager::Instance.Get();
    const int counter = model ? model->DailyRewardNumber : 0;
    engine::Routine claim;
    if (reply && reply->Reward) claim = CoWaitGetItem(engine::Ref<PopupDailyReward>(this), reply);
    return OpenCalendar(CalendarRows(DataManager::DailyRewards()), counter, std::move(claim));
}

// Takes the reply as a shared pointer by value, so the reward it refers to stays alive through the
// wait.
engine::Routine PopupDailyReward::CoWaitGetItem(engine::Ref<PopupDailyReward> self, std::shared_ptr<ResponseUpdateInit> reply) {
    co_await CoClaimDay(self, *reply->Reward, false);
    if (self) self->ClaimEnded();
}
