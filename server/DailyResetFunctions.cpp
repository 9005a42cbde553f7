#include "server/DailyResetFunctions.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "server/DailyOffers.h"
#include "server/NewAccount.h"
#include "server/PlayerWeekday.h"
#include "server/PlayerGrants.h"
#include "server/LoginRewards.h"
#include "server/Protocol.h"
#include "server/QuestProgress.h"

namespace server {

using nlohmann::json;

namespace {

constexpr int64_t kSecondsPerDay = 24 * 3600;

// Grants the next unclaimed day of a calendar and answers its reward record; null once every
// day of the calendar has been taken. `statistic` counts the days taken.
template <typename Row>
json GrantCalendarDay(PlayerStore& player, QuestProgress& progress, const Table<Row>& calendar, const char* statistic) {
    int64_t taken = std::max<int64_t>(player.Statistic(statistic).value_or(0), 0);
    if (taken >= static_cast<int64_t>(calendar.size())) return nullptr;
    const Row& row = calendar.EntryAt(static_cast<size_t>(taken)).second;
    player.SetStatistic(statistic, taken + 1);
    return GrantLoginReward(player, progress, row, static_cast<int>(taken + 1));
}

}  // namespace

int64_t BackendDay(int64_t unixSeconds) {
    int64_t day = unixSeconds / kSecondsPerDay;
    return unixSeconds % kSecondsPerDay < 0 ? day - 1 : day;
}

CloudResult UpdateInit(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    SetUpNewAccount(player, ctx.Random());   // a reset before set-up would find nothing to reset

    const int64_t today = BackendDay(ctx.NowSeconds());
    auto lastText = player.UserData("DailyResetDay");
    const bool firstReset = !lastText;
    if (!firstReset && UserDataInt(player, "DailyResetDay", today) >= today)
        return CloudResult::Error(GameError::ERR_NOT_UPDATE_DAY);
    player.SetUserData("DailyResetDay", std::to_string(today));
    RecordUtcOffset(player, args);
    player.SetUserDataJson("InfiniteWaveInfo", CompleteInfiniteWaveInfo(UserDataJson(player, "InfiniteWaveInfo")));

    const GameSettingProto& settings = DataManager::GameSettings();
    json quest = RollDailyQuest(ctx.Random());
    player.SetUserData("DailyQuest", quest.dump());
    json summon = RollDailySummon(ctx.Random());
    player.SetUserData("DailySummon", json{{"DailySummon", summon}}.dump());
    player.RemoveUserData("IsBuyDailyPayPackage");
    player.SetUserData("DailyDungeonRemainCount", std::to_string(settings.DailyDungeonPlayCount));
    player.SetStatistic("TodayInfiniteWaveClearCount", 0);
    // Tickets come back up to the day's count; tickets bought beyond it stay.
    if (player.Currency("PV") < settings.PVPTicketRecharge) player.SetCurrency("PV", settings.PVPTicketRecharge);

    // The first reset is the account's first day, already unlocked at set-up.
    int64_t growDay = player.Statistic("GrowQuestDay").value_or(1);
    if (!firstReset) ++growDay;
    player.SetStatistic("GrowQuestDay", growDay);
    json growQuests = CompleteGrowQuests(UserDataJson(player, "GrowQuestData"));
    player.SetUserData("GrowQuestData", growQuests.dump());
    json pass = CompleteShamanPass(UserDataJson(player, "ShamanPassInfo"));
    player.SetUserData("ShamanPassInfo", pass.dump());

    json reply = {{"Time", FormatIsoUtc(ctx.NowSeconds())},
                  {"DailySummon", summon},
                  {"DailyQuest", quest},
                  {"ShamanPass", pass},
                  {"DailyDungeonRemainCount", settings.DailyDungeonPlayCount},
                  {"GrowQuestDay", growDay},
                  {"GrowQuest", growQuests}};
    QuestProgress progress(player);
    json daily = GrantCalendarDay(player, progress, DataManager::DailyRewards(), "DailyReward");
    json special = GrantCalendarDay(player, progress, DataManager::SpecialDailyRewards(), "SpecialDailyReward");
    // The day's special reward may be doubled once, on this backend day only.
    if (!special.is_null()) player.SetUserData(kSpecialRewardDay, std::to_string(today));
    progress.AddTo(reply, {.daily = true, .growQuests = true});
    for (json* reward : {&daily, &special})
        if (!reward->is_null()) (*reward)["Achievement"] = progress.Read(QuestRecord::Achievements);
    if (!daily.is_null()) reply["DailyReward"] = std::move(daily);
    if (!special.is_null()) reply["SpecialDailyReward"] = std::move(special);
    return CloudResult::Reply(std::move(reply));
}

}  // namespace server
