// The single record of global tuning values, read from the key/value settings table.
// Each field is read under the key of the same name ("OpenStarChestCount" excepted).
#pragma once
#include <vector>

struct GameSettingProto {
    int NormalCardPrice = 0;
    int RareCardPrice = 0;
    int UniqueCardPrice = 0;
    int LegendCardPrice = 0;
    int HeartMaxCount = 0;
    int OpenStartChestNeedCount = 0;  // key "OpenStarChestCount"
    int BattleStartElixirCount = 0;
    float BattleElixirCreateDelayTime = 0;
    int NicknameMinLength = 0;
    int NicknameMaxLength = 0;
    int CardMaxLevel = 0;
    int FailGiftChestCondition = 0;
    std::vector<float> UpgradeHPValue;
    std::vector<float> UpgradeAttackValue;
    std::vector<int> UpgradeConditionLevel;
    int DailyQuestUpdatePay = 0;
    int HeartPrice = 0;
    int HeartRechargeCount = 0;
    std::vector<int> ClassUpgradeNeedElixir;
    int InfiniteWaveCreateTileCount = 0;
    int InfiniteHeartCount = 0;
    int InfiniteWavePayRewardPrice = 0;
    int RankInitTime = 0;
    int CreateTileCooldown = 0;
    float SlowSpeed = 0;
    int SynthesisNormalCount = 0;
    int SynthesisRareCount = 0;
    int SynthesisUniqueCount = 0;
    std::vector<int> SynthesisNeedGold;
    std::vector<int> SynergyLevelConditions;
    int GetCreateTileCondition = 0;
    int MaxStarCount = 0;
    int SweepMaxCount = 0;
    std::vector<int> SuccessiveFailRewardIds;
    float CardUseCooldown = 0;
    int InfiniteWaveOpenLevel = 0;
    std::vector<int> InfiniteWaveRewards;
    std::vector<int> InfiniteWaveRewardRankMin;
    std::vector<int> InfiniteWaveRewardRankMax;
    float ReverseGamePlayTime = 0;
    float ReverseGameSpeedUpTime = 0;
    int CardGainCondition = 0;
    int CardGainReward = 0;
    int ReverseOpenStage = 0;
    int DailyDungeonPlayCount = 0;
    int DailyDungeonOpenLevel = 0;
    float ReverseElixirCreateDelayTime = 0;
    int ReviewLevel = 0;
    int ContinueGameGemValue = 0;
    int ShamanUpgradeAdsTime = 0;
    float BattleUpgradeValue = 0;
    std::vector<int> InfiniteWaveIncreaseValue;
    std::vector<float> InfiniteWaveCreateDelayValue;
    int UpgradeBeadPrice = 0;
    int UpgradeBeadMaxBuyCount = 0;
    int GoldAdsTime = 0;
    int TodayInfiniteWaveReward = 0;
    int PVPSummonCount = 0;
    int NicknameChangePrice = 0;
    float PVPSpeedUpTime = 0;
    int PVPEnemyStartElixir = 0;
    float PVPEnemyElixirCreateDelayTime = 0;
    float PVPEnemySummonDelay = 0;
    float PVPPlayTime = 0;
    float PVPEnemySkillNerf = 0;
    float PVPSkillNerf = 0;
    std::vector<int> PVPGemRewards;
    std::vector<int> PVPBellRewards;
    std::vector<int> PVPRewardRankMin;
    std::vector<int> PVPRewardRankMax;
    int SkinColorBuyPrice = 0;
    int SkinColorMaxCount = 0;
    int PVPTicketRecharge = 0;
    int PVPTicketRechargePrice = 0;
    int PVPTicketBuyRecharge = 0;
    std::vector<int> PVPSummonPercent;
    std::vector<int> PVPSkillPercent;
    std::vector<int> PVPUpgradePercent;
    int PVPOpenLevel = 0;

    // The tier of a card level: i where entry i <= level < entry i + 1, the last index at or
    // above the last entry, and tier 0 below the first entry or for an empty list.
    int GetUpgradeConditionLevel(int level) const;
    float GetUpgradeHpValue(int level) const;
    float GetUpgradeAttackValue(int level) const;
};
