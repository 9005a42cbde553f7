// Records of the quest, pass, daily and account calls, and of the tester tools. Each record is the JSON body of one
// cloud function, named by its ServerPath; the network layer adds "sessionTicket".
#pragma once
#include <string_view>
#include <utility>

#include "backend/RequestRecord.h"
#include "engine/DateTime.h"
#include "engine/Json.h"

// Dates travel as ISO 8601 text with the local offset; an unspecified time is taken as local.
inline engine::DateTime AsLocalTime(engine::DateTime value) {
    // SpecifyKind only labels the value and keeps its clock reading, while ToLocalTime converts
    // it. With a local offset of +02:00, an unspecified 10:00 stays 10:00, but a UTC 10:00 becomes
    // 12:00. Testing for Unspecified first keeps such a value away from the conversion, which
    // could move its hour.
    return value.Kind() == engine::DateTimeKind::Unspecified
               ? engine::DateTime::SpecifyKind(value, engine::DateTimeKind::Local)
               : value.ToLocalTime();
}

struct RequestInitUser {
    // The cloud function's name differs from the struct's, so the path must be taken from this
    // constant.
    static constexpr std::string_view ServerPath = "InitializedUser";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestInitUser)

struct RequestUpdateInit {
    static constexpr std::string_view ServerPath = "UpdateInit";
    // Only the constructor that takes a date normalises it. Code that assigns this member directly
    // must pass the value through AsLocalTime itself, or the local-offset rule is not applied.
    engine::DateTime Date;

    RequestUpdateInit() = default;
    // Converting here means callers may pass a UTC, local or unspecified time and the record holds
    // a local one.
    explicit RequestUpdateInit(engine::DateTime date) : Date(AsLocalTime(date)) {}
};
BRACKMOOR_JSON(RequestUpdateInit, (Date, "date"))

struct RequestBackupDatas {
    static constexpr std::string_view ServerPath = "BackupDatas";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestBackupDatas)

struct RequestUpdateTutorial {
    static constexpr std::string_view ServerPath = "UpdateTutorial";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestUpdateTutorial)

struct RequestGetDailyQuest {
    static constexpr std::string_view ServerPath = "GetDailyQuest";
    int QuestID = 0;

    RequestGetDailyQuest() = default;
    // The id is stored as given; the record does not check that such a quest exists or is
    // finished.
    explicit RequestGetDailyQuest(int questId) : QuestID(questId) {}
};
BRACKMOOR_JSON(RequestGetDailyQuest, (QuestID, "questId"))

struct RequestUpdateDailyQuest {
    static constexpr std::string_view ServerPath = "UpdateDailyQuest";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestUpdateDailyQuest)

struct RequestGetGrowQuestItem {
    static constexpr std::string_view ServerPath = "GetGrowQuestItem";
    int ClearID = 0;

    RequestGetGrowQuestItem() = default;
    explicit RequestGetGrowQuestItem(int clearId) : ClearID(clearId) {}
};
// The wire name is plain "id", so the body alone does not show what kind of id it is; ServerPath
// gives it its meaning.
BRACKMOOR_JSON(RequestGetGrowQuestItem, (ClearID, "id"))

struct RequestGetGrowQuestSpecialItem {
    static constexpr std::string_view ServerPath = "GetGrowQuestSpecialItem";
    int GetDay = 0;

    RequestGetGrowQuestSpecialItem() = default;
    explicit RequestGetGrowQuestSpecialItem(int getDay) : GetDay(getDay) {}
};
// GetDay is the day number to claim, a value and not a getter, and it travels as "day".
BRACKMOOR_JSON(RequestGetGrowQuestSpecialItem, (GetDay, "day"))

struct RequestGetAchievementItem {
    static constexpr std::string_view ServerPath = "GetAchievementItem";
    int ClearArchievementID = 0;

    RequestGetAchievementItem() = default;
    explicit RequestGetAchievementItem(int clearArchievementId) : ClearArchievementID(clearArchievementId) {}
};
// This wire name ends in a capital "ID", unlike "questId" or "passId". JSON names are
// case-sensitive, so it has to keep this spelling whatever the member is called.
BRACKMOOR_JSON(RequestGetAchievementItem, (ClearArchievementID, "clearID"))

struct RequestGetShamanPassItem {
    static constexpr std::string_view ServerPath = "GetShamanPassItem";
    int PassID = 0;
    bool IsPass = false;

    RequestGetShamanPassItem() = default;
    // The id comes first: an int and a bool convert silently, so swapped arguments would still
    // compile. RequestGetShamanPassItem(5, true) gives 5 for "passId" and true for "isPass".
    RequestGetShamanPassItem(int passId, bool isPass) : PassID(passId), IsPass(isPass) {}
};
BRACKMOOR_JSON(RequestGetShamanPassItem, (PassID, "passId"), (IsPass, "isPass"))

struct RequestGetInfiniteWaveItem {
    static constexpr std::string_view ServerPath = "GetInfiniteWaveItem";
    int RewardId = 0;
    // False unless set, so a default-built record asks for the reward without the pay flag.
    bool IsPay = false;

    RequestGetInfiniteWaveItem() = default;
    RequestGetInfiniteWaveItem(int rewardId, bool isPay) : RewardId(rewardId), IsPay(isPay) {}
};
BRACKMOOR_JSON(RequestGetInfiniteWaveItem, (RewardId, "rewardId"), (IsPay, "isPay"))

struct RequestGetTodayInfiniteWaveReward {
    static constexpr std::string_view ServerPath = "GetTodayInfiniteWaveReward";
};
// This record and the next two reward records all send the same empty object; ServerPath is the
// only thing that selects the reward.
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetTodayInfiniteWaveReward)

struct RequestGetInfiniteWaveResultReward {
    static constexpr std::string_view ServerPath = "GetInfiniteWaveResultReward";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetInfiniteWaveResultReward)

struct RequestGetInitPVPResultReward {
    static constexpr std::string_view ServerPath = "GetInitPVPResultReward";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestGetInitPVPResultReward)

struct RequestSpecialDailyRewardDouble {
    static constexpr std::string_view ServerPath = "SpecialDailyRewardDouble";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestSpecialDailyRewardDouble)

struct RequestChangeNickname {
    static constexpr std::string_view ServerPath = "ChangeNickname";
};
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestChangeNickname)

struct RequestToolStageUpdate {
    static constexpr std::string_view ServerPath = "ToolStageUpdate";
    int Level = 0;

    RequestToolStageUpdate() = default;
    explicit RequestToolStageUpdate(int level) : Level(level) {}
};
// The stage and reverse tools both send a single "level", so the record type decides which of the
// two functions receives the number.
BRACKMOOR_JSON(RequestToolStageUpdate, (Level, "level"))

struct RequestToolReverseUpdate {
    static constexpr std::string_view ServerPath = "ToolReverseUpdate";
    int Level = 0;

    RequestToolReverseUpdate() = default;
    explicit RequestToolReverseUpdate(int level) : Level(level) {}
};
BRACKMOOR_JSON(RequestToolReverseUpdate, (Level, "level"))

struct RequestToolCardUpdate {
    static constexpr std::string_view ServerPath = "ToolCardUpdate";
};
// Unlike the two level tools above, this one takes no argument, so the caller cannot choose a card
// or an amount through it.
BRACKMOOR_REQUEST_WITHOUT_FIELDS(RequestToolCardUpdate)
