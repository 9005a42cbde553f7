// The special login calendar (table "special_dailyreward"). Opened by the login job with the
// daily reset's answer it plays the day's claim as the daily calendar does, opens every chest the
// day granted, and then offers the day's reward doubled after a video
// (PopupSpecialDailyRewardGetItem). Opened without an answer it only shows the calendar.
//
//   auto closed = registry->PopupSpecialDailyReward()->OpenPopup(answer);   // answer may be null
//   co_await closed;
#pragma once
#include <memory>
#include <vector>

#include "backend/ResponseQuests.h"
#include "data/QuestRows.h"
#include "modes/DailyRewardCalendar.h"

class PopupSpecialDailyReward : public DailyRewardCalendar {
public:
    Result OpenPopup(std::shared_ptr<ResponseUpdateInit> reply);

    // The special row claimed in this opening.
    const SpecialDailyRewardProto& ProtoData() const { return mProtoData; }

private:
    static engine::Routine CoWaitGetItem(engine::Ref<PopupSpecialDailyReward> self, std::shared_ptr<ResponseUpdateInit> reply,
                                         std::vector<DailyRewardProto> rows);

    SpecialDailyRewardProto mProtoData;
};
