// The daily login calendar (table "dailyreward", row i is day i + 1). Opened by the login job
// with the daily reset's answer it checks and animates the day just taken and copies its totals
// into the player model; the record's chests are the login job's to open. Opened without an
// answer (the lobby's button) it only shows the calendar.
//
//   auto closed = registry->PopupDailyReward()->OpenPopup(answer);   // answer may be null
//   co_await closed;
#pragma once
#include <memory>

#include "backend/ResponseQuests.h"
#include "modes/DailyRewardCalendar.h"

class PopupDailyReward : public DailyRewardCalendar {
public:
    Result OpenPopup(std::shared_ptr<ResponseUpdateInit> reply);

private:
    static engine::Routine CoWaitGetItem(engine::Ref<PopupDailyReward> self, std::shared_ptr<ResponseUpdateInit> reply);
};
