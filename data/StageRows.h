// Rows of where and against what the player fights: stages, waves and modes.
#pragma once
#include <string>
#include <vector>

#include "data/ListCell.h"
#include "data/TableEnums.h"

struct StageProto {
    // The key for lookups by ID, such as a record's rowId or ReverseProto::StageID; it is separate
    // from the Stage number.
    int ID = 0;
    int Name = 0;
    ::Chapter Chapter = ::Chapter::Cemetery;
    // Counted within one Level. StageOpenRule compares it with the number of rows in that level's
    // table, so numbers should run from 1 without gaps.
    int Stage = 0;
    StageLevel Level = StageLevel::Easy;
    int GetGoldMin = 0;
    int GetGoldMax = 0;
    std::string ResourceMap;
    std::string BackgroundMap;
    std::string ResourceSound;
    // A list, so one stage can name several groups.
    ListCell<int> MonsterGroupID;
    RewardItemType FirstClearItemType = RewardItemType::None;
    int FirstClearItemID = 0;
    int FirstClearItemCount = 0;
    int RewardGroupID = 0;
    int HeartConsumeCount = 0;
    int CreateCount = 0;
    int GetExp = 0;
};
// These add no fields, so each is a distinct type that still works wherever a StageProto is
// expected. They share its column list, which would not cover a field added here.
struct CemeteryProto : StageProto {};
struct DesertProto : StageProto {};
struct VolcanoProto : StageProto {};

// Holds no chapter, stage number or map of its own; those come from the stage row through
// StageProto(). Inside this struct that name means the method, so the row type has to be written
// ::StageProto.
struct ReverseProto {
    int ID = 0;
    int StageID = 0;
    // Must match the level of the row StageID points to: a Hard row that names a Normal stage gets
    // null.
    StageLevel Level = StageLevel::Easy;
    int MonsterGroup = 0;
    RewardItemType FirstClearItemType = RewardItemType::None;
    int FirstClearItemID = 0;
    int FirstClearItemCount = 0;
    int RewardGroupID = 0;

    // The stage row this reverse stage is played on: StageID among the current stages of
    // the same level, or null.
    const ::StageProto* StageProto() const;
};
// Empty for the same reason as the stage types above, sharing the columns of ReverseProto.
struct ReverseCemeteryProto : ReverseProto {};
struct ReverseDesertProto : ReverseProto {};
struct ReverseVolcanoProto : ReverseProto {};

// One wave of an ordinary stage.
struct MonsterGroupProto {
    int ID = 0;
    ListCell<int> MonsterIDs;
    // One group row serves all three difficulties, with separate Easy_, Normal_ and Hard_ levels
    // for the same MonsterIDs.
    ListCell<int> Easy_MonsterLevels;
    int ClearCount = 0;
    float MonsterCreateDelay = 0;
    int BossID = 0;
    int Easy_BossLevel = 0;
    ListCell<int> Normal_MonsterLevels;
    int Normal_BossLevel = 0;
    ListCell<int> Hard_MonsterLevels;
    int Hard_BossLevel = 0;
};

// The monsters of a reverse-mode battle.
struct ReverseMonsterGroupProto {
    int ID = 0;
    ListCell<int> MonsterIDs;
    ListCell<int> Easy_MonsterLevels;
    // A list here but a single number in MonsterGroupProto, as are the boss fields, so code for
    // one type can't simply be reused for the other.
    ListCell<int> ClearCount;
    ListCell<int> BossIDs;
    ListCell<int> Easy_BossLevel;
    ListCell<int> Normal_MonsterLevels;
    ListCell<int> Normal_BossLevel;
    ListCell<int> Hard_MonsterLevels;
    ListCell<int> Hard_BossLevel;
};

// One wave of a player-versus-player battle.
struct MonsterGroupPVPProto {
    int ID = 0;
    ListCell<int> MonsterIDs;
    // One list with no difficulty prefix, unlike the other group types.
    ListCell<int> MonsterLevels;
    int ClearCount = 0;
    float MonsterCreateDelay = 0;
    int BossID = 0;
    int BossLevel = 0;
};

// A board of player-versus-player battles.
struct StagePVPProto {
    int ID = 0;
    int Name = 0;
    ::Chapter Chapter = ::Chapter::Cemetery;
    int Stage = 0;
    StageLevel Level = StageLevel::Easy;
    int GetGoldMin = 0;
    int GetGoldMax = 0;
    std::string ResourceMap;
    std::string PvPRound;
    std::string BackgroundMap;
    std::string ResourceSound;
    ListCell<int> MonsterGroupID;
    int CreateCount = 0;
};

// One level of a weekday dungeon.
struct DailyDungeonProto {
    int ID = 0;
    int Name = 0;
    // A row that never sets this keeps Sunday, which looks the same as a real Sunday row.
    DayOfWeek Day = DayOfWeek::Sunday;
    StageLevel Level = StageLevel::Easy;
    ::RewardItemType RewardItemType = ::RewardItemType::None;
    int RewardItemID = 0;
    int RewardItemCount = 0;
    int HeartConsumeCount = 0;
    int TileCount = 0;
    ListCell<int> MonsterIds;
    ListCell<int> MonsterLevels;
    ListCell<float> MonsterDelays;
    ListCell<int> BossIds;
    ListCell<int> BossLevels;
    ListCell<int> ClearCount;
};

// One milestone of the endless-wave mode.
struct InfiniteWaveProtoData {
    int ID = 0;
    int ConditionWave = 0;
    std::string NormalBundleNames;
    std::string NormalResourceNames;
    // The Normal and Pass rewards are independent sets of type, ID and value; None is the default
    // type for both.
    RewardItemType NormalRewardType = RewardItemType::None;
    int NormalRewardID = 0;
    int NormalRewardValue = 0;
    std::string PassBundleNames;
    std::string PassResourceNames;
    RewardItemType PassRewardType = RewardItemType::None;
    int PassRewardID = 0;
    int PassRewardValue = 0;
};
