// Rows of where and against what the player fights: stages, waves and modes.
#pragma once
#include <string>
#include <vector>

#include "data/TableEnums.h"

struct StageProto {
    int ID = 0;
    int Name = 0;
    ::Chapter Chapter = ::Chapter::Cemetery;
    int Stage = 0;
    StageLevel Level = StageLevel::Easy;
    int GetGoldMin = 0;
    int GetGoldMax = 0;
    std::string ResourceMap;
    std::string BackgroundMap;
    std::string ResourceSound;
    std::vector<int> MonsterGroupID;
    RewardItemType FirstClearItemType = RewardItemType::None;
    int FirstClearItemID = 0;
    int FirstClearItemCount = 0;
    int RewardGroupID = 0;
    int HeartConsumeCount = 0;
    int CreateCount = 0;
    int GetExp = 0;
};
struct CemeteryProto : StageProto {};
struct DesertProto : StageProto {};
struct VolcanoProto : StageProto {};

struct ReverseProto {
    int ID = 0;
    int StageID = 0;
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
struct ReverseCemeteryProto : ReverseProto {};
struct ReverseDesertProto : ReverseProto {};
struct ReverseVolcanoProto : ReverseProto {};

// One wave of an ordinary stage.
struct MonsterGroupProto {
    int ID = 0;
    std::vector<int> MonsterIDs;
    std::vector<int> Easy_MonsterLevels;
    int ClearCount = 0;
    float MonsterCreateDelay = 0;
    int BossID = 0;
    int Easy_BossLevel = 0;
    std::vector<int> Normal_MonsterLevels;
    int Normal_BossLevel = 0;
    std::vector<int> Hard_MonsterLevels;
    int Hard_BossLevel = 0;
};

// The monsters of a reverse-mode battle.
struct ReverseMonsterGroupProto {
    int ID = 0;
    std::vector<int> MonsterIDs;
    std::vector<int> Easy_MonsterLevels;
    std::vector<int> ClearCount;
    std::vector<int> BossIDs;
    std::vector<int> Easy_BossLevel;
    std::vector<int> Normal_MonsterLevels;
    std::vector<int> Normal_BossLevel;
    std::vector<int> Hard_MonsterLevels;
    std::vector<int> Hard_BossLevel;
};

// One wave of a player-versus-player battle.
struct MonsterGroupPVPProto {
    int ID = 0;
    std::vector<int> MonsterIDs;
    std::vector<int> MonsterLevels;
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
    std::vector<int> MonsterGroupID;
    int CreateCount = 0;
};

// One level of a weekday dungeon.
struct DailyDungeonProto {
    int ID = 0;
    int Name = 0;
    DayOfWeek Day = DayOfWeek::Sunday;
    StageLevel Level = StageLevel::Easy;
    ::RewardItemType RewardItemType = ::RewardItemType::None;
    int RewardItemID = 0;
    int RewardItemCount = 0;
    int HeartConsumeCount = 0;
    int TileCount = 0;
    std::vector<int> MonsterIds;
    std::vector<int> MonsterLevels;
    std::vector<float> MonsterDelays;
    std::vector<int> BossIds;
    std::vector<int> BossLevels;
    std::vector<int> ClearCount;
};

// One milestone of the endless-wave mode.
struct InfiniteWaveProtoData {
    int ID = 0;
    int ConditionWave = 0;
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
};
