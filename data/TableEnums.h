// Enumerations stored as integers in the game data tables. Their values are part of
// the table format and of the wire format, so never renumber a member.
#pragma once
#include "engine/Enum.h"

// ShamanUpgradePercent in StatFormulas picks a column of the upgrade row by class, and a class
// without a column there counts as 0 percent.
enum class ClassType { Tanker = 0, Attacker = 1, Helper = 2, Skill = 3 };
// The names are written a second time here, so a member added to the enum needs its entry in this
// list too.
BRACKMOOR_ENUM(ClassType, Tanker, Attacker, Helper, Skill)

enum class GradeType { Normal = 0, Rare = 1, Unique = 2, Legend = 3 };
// CardPiecePrice switches over these four and gives 0 for a number outside them, so a new grade
// costs nothing until it has a case there.
BRACKMOOR_ENUM(GradeType, Normal, Rare, Unique, Legend)

enum class StageLevel { Easy = 0, Normal = 1, Hard = 2 };
// RewardGroupProto has drop columns for Easy and Normal but none for Hard, so levels do not map to
// its columns one to one.
BRACKMOOR_ENUM(StageLevel, Easy, Normal, Hard)

enum class Chapter { Cemetery = 1, CoolCemetery = 2, Desert = 3, SnowDesert = 4, Jewel = 5, Volcano = 6, EndStage = 7 };
// Numbering starts at 1: a zero-initialised Chapter names no member, and an array indexed by
// chapter needs value - 1, which puts Desert at index 2.
BRACKMOOR_ENUM(Chapter, Cemetery, CoolCemetery, Desert, SnowDesert, Jewel, Volcano, EndStage)

enum class RewardItemType { None = 0, Gem = 1, Gold = 2, Card = 3, Chest = 4, Heart = 5, UpgradeBead = 6, Skin = 7 };
// None is 0 and the default in BellStoreProto and RewardGroupProto, so a reward field that was
// never set differs from every real reward.
BRACKMOOR_ENUM(RewardItemType, None, Gem, Gold, Card, Chest, Heart, UpgradeBead, Skin)

enum class DisplayType { Show = 0, HIde = 1 };
// ParseTable drops HIde rows from the animals and skins. The store is parsed without a filter, so
// its HIde rows stay in Stores and readers have to test the field.
BRACKMOOR_ENUM(DisplayType, Show, HIde)

enum class MoveType { Ground = 0, Air = 1 };
BRACKMOOR_ENUM(MoveType, Ground, Air)

enum class AttackType { Ground = 0, Air = 1, Both = 2 };
// Ground and Air carry the same numbers as in MoveType, but the values are not bits: Both is 2,
// and 2 & 1 is 0, so a mask test would miss Air.
BRACKMOOR_ENUM(AttackType, Ground, Air, Both)

enum class SplashType { Possible = 0, Impossible = 1 };
// Possible is 0, so a conversion to bool reads the other way round: false means that splash is
// possible.
BRACKMOOR_ENUM(SplashType, Possible, Impossible)

enum class AttributeType { Animal = 0, Human = 1, Soul = 2 };
BRACKMOOR_ENUM(AttributeType, Animal, Human, Soul)

enum class MonsterSkillType {
    // The number at the end of a name is not the stored value: Summon_Clear_5 is 3 and
    // Summon_Ice_3 is 4.
    None = 0, Summon_Clear_1 = 1, Summon_Clear_3 = 2, Summon_Clear_5 = 3,
    Summon_Ice_3 = 4, Summon_Ice_5 = 5, Summon_Ice_7 = 6
};
BRACKMOOR_ENUM(MonsterSkillType, None, Summon_Clear_1, Summon_Clear_3, Summon_Clear_5, Summon_Ice_3, Summon_Ice_5,
               Summon_Ice_7)

enum class SkillType {
    // The two prefixes are interleaved: 1 to 7, 18 to 22 and 26 to 27 are Card_, while 8 to 17, 23
    // to 25 and 28 are Summon_. No single comparison splits them, and a new skill of either sort
    // takes the next number at the end.
    None = 0, Card_Heal = 1, Card_FireBall = 2, Card_ThunderBolt = 3, Card_Ice = 4, Card_Thunder = 5,
    Card_AttackSlow = 6, Card_MoveSlow = 7, Summon_IncreaseDamageSelf = 8, Summon_PoisonDot = 9,
    Summon_FireDot = 10, Summon_DamageReflex = 11, Summon_Ice = 12, Summon_AttackSlow = 13, Summon_AddHeal = 14,
    Summon_IncreaseDamageAttackers = 15, Summon_HighHpEnemyPercentDamage = 16, Summon_MoveSlow = 17,
    Card_Bat_Attack = 18, Card_Poison = 19, Card_Meteor = 20, Card_AttackDelay_Buff = 21,
    Card_AttackDamage_Buff = 22, Summon_SelfHeal = 23, Summon_BleedingDot = 24, Summon_Meteor = 25,
    Card_RockFall = 26, Card_WaterBomb = 27, Summon_Thunder = 28
};
BRACKMOOR_ENUM(SkillType, None, Card_Heal, Card_FireBall, Card_ThunderBolt, Card_Ice, Card_Thunder, Card_AttackSlow,
               Card_MoveSlow, Summon_IncreaseDamageSelf, Summon_PoisonDot, Summon_FireDot, Summon_DamageReflex,
               Summon_Ice, Summon_AttackSlow, Summon_AddHeal, Summon_IncreaseDamageAttackers,
               Summon_HighHpEnemyPercentDamage, Summon_MoveSlow, Card_Bat_Attack, Card_Poison, Card_Meteor,
               Card_AttackDelay_Buff, Card_AttackDamage_Buff, Summon_SelfHeal, Summon_BleedingDot, Summon_Meteor,
               Card_RockFall, Card_WaterBomb, Summon_Thunder)

enum class SkillRangeType {
    // The order is no ranking: All (6) sits in the middle and CrossAndDiagonal2 (7) comes before
    // Cross2 (8), so test for members by name rather than with < or >.
    Single = 0, Cross = 1, CrossAndDiagonal = 2, Horizontal_5 = 3, Vertical_5 = 4, Diagonal = 5, All = 6,
    CrossAndDiagonal2 = 7, Cross2 = 8, CrossAndDiagonal3 = 9, CrossAndDiagonal4 = 10
};
BRACKMOOR_ENUM(SkillRangeType, Single, Cross, CrossAndDiagonal, Horizontal_5, Vertical_5, Diagonal, All,
               CrossAndDiagonal2, Cross2, CrossAndDiagonal3, CrossAndDiagonal4)

enum class SkillTargetType { Unit = 0, Ground = 1 };
BRACKMOOR_ENUM(SkillTargetType, Unit, Ground)

enum class SkillApplyType { Animal = 0, Monster = 1, Both = 2 };
// Both is a value of its own and not Animal | Monster, which would be 1; a test for either side
// has to accept Both as well.
BRACKMOOR_ENUM(SkillApplyType, Animal, Monster, Both)

enum class SkillUseType { Card = 0, Summon = 1 };
BRACKMOOR_ENUM(SkillUseType, Card, Summon)

enum class SkillPercentType { Value = 0, Percent = 1 };
BRACKMOOR_ENUM(SkillPercentType, Value, Percent)

enum class CameraShake { None = 0, Low = 1, Middle = 2, High = 3 };
BRACKMOOR_ENUM(CameraShake, None, Low, Middle, High)

enum class SkinBuffType {
    NONE = 0, GoldIncrease = 1, NormalCardIncrease = 2, RareCardGetIncrase = 3, UniqueCardGetIncrease = 4,
    ExpIncrease = 5, UpgradeGoldDecrease = 6
};
BRACKMOOR_ENUM(SkinBuffType, NONE, GoldIncrease, NormalCardIncrease, RareCardGetIncrase, UniqueCardGetIncrease,
               ExpIncrease, UpgradeGoldDecrease)

enum class SynergyBuffType {
    None = 0, AttackDelayDecrease = 1, DamageIncrease = 2, HpIncrease = 3, TargetCountIncrease = 4,
    ElixirChargeTimeDecrease = 5, ElixirCountDecrease = 6
};
BRACKMOOR_ENUM(SynergyBuffType, None, AttackDelayDecrease, DamageIncrease, HpIncrease, TargetCountIncrease,
               ElixirChargeTimeDecrease, ElixirCountDecrease)

enum class ItemType { ShamanShield = 0, SummonCount = 1, SoulRechargeDecrease = 2, TimeUp = 3, RespawnDelay = 4 };
// There is no None: ItemProto::Type starts as ShamanShield, so 0 is a real kind and cannot stand
// for a missing one.
BRACKMOOR_ENUM(ItemType, ShamanShield, SummonCount, SoulRechargeDecrease, TimeUp, RespawnDelay)

enum class ItemApplyType { None = 0, Stage = 1, Reverse = 2, StageAndReverse = 3 };
// The values combine as bits: Stage (1) | Reverse (2) is StageAndReverse (3).
BRACKMOOR_ENUM(ItemApplyType, None, Stage, Reverse, StageAndReverse)

enum class ChestType {
    // No member is 0, so ChestProto names Star as its default; a plain ChestType{} would match
    // nothing.
    Star = 1, Wood = 2, Bronze = 3, Silver = 4, Gold = 5, Diamond = 6, Master = 7, Giant = 8, Magic = 9, Mega = 10,
    CreateGift = 11, Legend = 12
};
BRACKMOOR_ENUM(ChestType, Star, Wood, Bronze, Silver, Gold, Diamond, Master, Giant, Magic, Mega, CreateGift, Legend)

enum class SellType {
    // Gem and Gold are 5 and 6 here but 1 and 2 in RewardItemType, so a number must not be carried
    // from one enum to the other.
    Free = 1, Ads = 2, ChargeChest = 3, Package = 4, Gem = 5, Gold = 6, Heart = 7, Cash = 8, ChapterPackage = 9,
    SuperValuePackage = 10, LobbyPackage = 11
};
BRACKMOOR_ENUM(SellType, Free, Ads, ChargeChest, Package, Gem, Gold, Heart, Cash, ChapterPackage, SuperValuePackage,
               LobbyPackage)

enum class StorePaymentType { Free = 1, Gem = 2, Cash = 3 };
// Free is 1 as in SellType, but Cash is 3 here and 8 there; 0 matches none of the members.
BRACKMOOR_ENUM(StorePaymentType, Free, Gem, Cash)

enum class DailyQuestType {
    StageClear = 0, OpenChest = 1, FreeSummon = 2, GetCard = 3, UseHeart = 4, Upgrade = 5, PlayInfiniteWave = 6,
    Synthesis = 7, StageAutoClear = 8, ReverseClear = 9
};
BRACKMOOR_ENUM(DailyQuestType, StageClear, OpenChest, FreeSummon, GetCard, UseHeart, Upgrade, PlayInfiniteWave,
               Synthesis, StageAutoClear, ReverseClear)

enum class GrowQuestType {
    // Names shared with the other quest enums can differ in value: Synthesis is 14 here and 7 in
    // DailyQuestType, AutoClear is 12 here and 6 in AchievementType.
    StageEasyClear = 0, StageNormalClear = 1, ReverseEasyClear = 2, UseCardInDeck = 3, Summon_JoyousSoul_Level = 4,
    Summon_CunningFox_Level = 5, Shaman_HP = 6, Bonus_Attack = 7, Open_Ads_Chest = 8, Open_Shop_Chest = 9,
    PVP_Play = 10, DailyDungeonClear = 11, AutoClear = 12, InfiniteWaveTodayReward = 13, Synthesis = 14,
    DailyQuestChest = 15
};
BRACKMOOR_ENUM(GrowQuestType, StageEasyClear, StageNormalClear, ReverseEasyClear, UseCardInDeck,
               Summon_JoyousSoul_Level, Summon_CunningFox_Level, Shaman_HP, Bonus_Attack, Open_Ads_Chest,
               Open_Shop_Chest, PVP_Play, DailyDungeonClear, AutoClear, InfiniteWaveTodayReward, Synthesis,
               DailyQuestChest)

enum class AchievementType {
    // Values cannot be computed from a difficulty or card level: StageEasyClear + 2 is
    // ReverseEasyClear, while StageHardClear is 36, and RareCard_LV_7 is 16.
    StageEasyClear = 0, StageNormalClear = 1, ReverseEasyClear = 2, ReverseNormalClear = 3, DailyDungeonTry = 4,
    InfiniteWaveTry = 5, AutoClear = 6, OpenWoodPot = 7, OpenBronzePot = 8, OpenSilverPot = 9, OpenGoldPot = 10,
    NormalCard_LV_5 = 11, NormalCard_LV_10 = 12, NormalCard_LV_15 = 13, NormalCard_LV_20 = 14,
    NormalCard_LV_25 = 15, RareCard_LV_7 = 16, RareCard_LV_12 = 17, RareCard_LV_17 = 18, RareCard_LV_22 = 19,
    RareCard_LV_27 = 20, UniqueCard_LV_10 = 21, UniqueCard_LV_15 = 22, UniqueCard_LV_20 = 23,
    UniqueCard_LV_25 = 24, LegendCard_LV_12 = 25, LegendCard_LV_17 = 26, LegendCard_LV_22 = 27,
    LegendCard_LV_27 = 28, ShamanLevel = 29, ShamanHp = 30, BonusAttack = 31, BonusTanker = 32, BonusHelper = 33,
    GetGold = 34, GetTalisman = 35, StageHardClear = 36, ReverseHardClear = 37
};
BRACKMOOR_ENUM(AchievementType, StageEasyClear, StageNormalClear, ReverseEasyClear, ReverseNormalClear,
               DailyDungeonTry, InfiniteWaveTry, AutoClear, OpenWoodPot, OpenBronzePot, OpenSilverPot, OpenGoldPot,
               NormalCard_LV_5, NormalCard_LV_10, NormalCard_LV_15, NormalCard_LV_20, NormalCard_LV_25,
               RareCard_LV_7, RareCard_LV_12, RareCard_LV_17, RareCard_LV_22, RareCard_LV_27, UniqueCard_LV_10,
               UniqueCard_LV_15, UniqueCard_LV_20, UniqueCard_LV_25, LegendCard_LV_12, LegendCard_LV_17,
               LegendCard_LV_22, LegendCard_LV_27, ShamanLevel, ShamanHp, BonusAttack, BonusTanker, BonusHelper,
               GetGold, GetTalisman, StageHardClear, ReverseHardClear)

enum class HelpType {
    Lobby = 0, DailyQuest = 1, Book = 2, CardSetting = 3, Synthesis = 4, Synergy = 5, InfiniteWave = 6,
    Reverse = 7, DailyDungeon = 8, ShamanPass = 9, Stage = 10, AutoClear = 11, Upgrade = 12, StageStart = 13,
    PVP = 14
};
BRACKMOOR_ENUM(HelpType, Lobby, DailyQuest, Book, CardSetting, Synthesis, Synergy, InfiniteWave, Reverse,
               DailyDungeon, ShamanPass, Stage, AutoClear, Upgrade, StageStart, PVP)

// The platform's weekday numbering.
enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };
// std::chrono::weekday::c_encoding() counts the same way, but iso_encoding() gives 7 for Sunday,
// which no member has.
BRACKMOOR_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

// The purchase service's product kind.
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
BRACKMOOR_ENUM(ProductType, Consumable, NonConsumable, Subscription)
