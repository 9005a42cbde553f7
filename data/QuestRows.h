// Rows of the meta-game: quests, achievements, calendars, pass, help and notices.
#pragma once
#include <string>

#include "data/TableEnums.h"

// Each member has an initializer, so Row{} is fully set; the RowBinding constructor builds such a
// row to measure where its plain members lie.
struct DailyQuestProto {
    int ID = 0;
    int Name = 0;  // column "desc"
    int Count = 0;
    RewardItemType RewardType = RewardItemType::None;
    int RewardID = 0;
    int RewardValue = 0;
    int RewardPoint = 0;
    // An empty cell is reset to Type{}, the enumeration's zero value, which matches this
    // initializer only while StageClear is zero.
    DailyQuestType QuestType = DailyQuestType::StageClear;
};

struct GrowQuestProto {
    int ID = 0;
    int Name = 0;  // column "desc"
    int Day = 0;
    int Count = 0;
    RewardItemType RewardType = RewardItemType::None;
    int RewardID = 0;
    int RewardValue = 0;
    GrowQuestType QuestType = GrowQuestType::StageEasyClear;
};

struct GrowQuestSpecialProto {
    int ID = 0;
    int BonusDay = 0;
    RewardItemType RewardType_01 = RewardItemType::None;
    int RewardID_01 = 0;
    int RewardCount_01 = 0;
    RewardItemType RewardType_02 = RewardItemType::None;
    int RewardID_02 = 0;
    int RewardCount_02 = 0;
};

// The AchievementType member shares its type's name, so the type is written with a leading :: to
// reach the global one.
struct AchievementProto {
    int ID = 0;
    int Desc = 0;
    int Count = 0;
    RewardItemType RewardType = RewardItemType::None;
    int RewardID = 0;
    int RewardValue = 0;
    ::AchievementType AchievementType = ::AchievementType::StageEasyClear;
    int UnlockID = 0;
};

// One day of the login calendar.
struct DailyRewardProto {
    int ID = 0;
    RewardItemType ItemType = RewardItemType::None;
    int ItemID = 0;
    int Count = 0;
};
// Adds no members, but as a distinct type it can have its own RowTraits name, while Bind can still
// fill it through a binding of DailyRewardProto.
struct SpecialDailyRewardProto : DailyRewardProto {};

// One level of the season pass.
struct ShamanPassProto {
    int ID = 0;
    int Desc = 0;
    int Number = 0;
    int Count = 0;
    std::string NormalBundleNames;
    std::string NormalResourceNames;
    RewardItemType NormalRewardType = RewardItemType::None;
    int NormalRewardID = 0;
    int NormalRewardValue = 0;
    std::string PassBundleNames;
    std::string PassResourceNames;
    RewardItemType PassRewardType = RewardItemType::None;
    int PassRewardID = 0;
    int PassRewardValue = 0;
    DailyQuestType QuestType = DailyQuestType::StageClear;
};

struct HelpProto {
    int ID = 0;
    int Name = 0;
    int Desc = 0;
    HelpType Type = HelpType::Lobby;
};

// A notice about a client version.
struct NoticeProto {
    int ID = 0;
    // Text, because a version such as 1.2.10 is not a number; compared as strings, "1.10" sorts
    // before "1.9".
    std::string AOS_Version;
    std::string IOS_Version;
    int AOS_Desc = 0;
    int IOS_Desc = 0;
};
