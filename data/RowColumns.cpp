#include "data/RowColumns.h"

#include "data/DateText.h"

#define C BRACKMOOR_COLUMN

// Bindings are built once and never freed: a worker still parsing while the process exits must
// not read a destroyed one.

namespace {

// A date-time text column: kept as text, but a non-empty cell must read as a date-time.
template <auto Member>
bool ConvertDateText(typename MemberTraits<Member>::Class& row, std::string_view cell, std::string& failure) {
    if (!DateText::ParseLocalDateTime(cell)) {
        failure = "String was not recognized as a valid DateTime.";
        return false;
    }
    row.*Member = std::string(cell);
    return true;
}

template <auto Member>
ColumnBinding<typename MemberTraits<Member>::Class> DateColumn(std::string_view key, std::string_view field) {
    auto column = MakeColumn<Member>(key, field);
    column.convert = &ConvertDateText<Member>;
    return column;
}

}  // namespace

#define SAME_BINDING(Row)                                                      \
    const RowBinding<RowTraits<Row>::BaseRow>& RowTraits<Row>::Binding() {      \
        return RowTraits<RowTraits<Row>::BaseRow>::Binding();                   \
    }

const RowBinding<GameSetting>& RowTraits<GameSetting>::Binding() {
    static const RowBinding<GameSetting>& b = *new RowBinding<GameSetting>("GameSetting", {C(GameSetting, key, "Key"), C(GameSetting, Value, "Value")});
    return b;
}

const RowBinding<GameSettingProto>& RowTraits<GameSettingProto>::Binding() {
    using G = GameSettingProto;
    static const RowBinding<G>& b = *new RowBinding<G>(
        "GameSettingProto",
        {C(G, NormalCardPrice, "NormalCardPrice"),
         C(G, RareCardPrice, "RareCardPrice"),
         C(G, UniqueCardPrice, "UniqueCardPrice"),
         C(G, LegendCardPrice, "LegendCardPrice"),
         C(G, HeartMaxCount, "HeartMaxCount"),
         C(G, OpenStartChestNeedCount, "OpenStarChestCount"),
         C(G, BattleStartElixirCount, "BattleStartElixirCount"),
         C(G, BattleElixirCreateDelayTime, "BattleElixirCreateDelayTime"),
         C(G, NicknameMinLength, "NicknameMinLength"),
         C(G, NicknameMaxLength, "NicknameMaxLength"),
         C(G, CardMaxLevel, "CardMaxLevel"),
         C(G, FailGiftChestCondition, "FailGiftChestCondition"),
         C(G, UpgradeHPValue, "UpgradeHPValue"),
         C(G, UpgradeAttackValue, "UpgradeAttackValue"),
         C(G, UpgradeConditionLevel, "UpgradeConditionLevel"),
         C(G, DailyQuestUpdatePay, "DailyQuestUpdatePay"),
         C(G, HeartPrice, "HeartPrice"),
         C(G, HeartRechargeCount, "HeartRechargeCount"),
         C(G, ClassUpgradeNeedElixir, "ClassUpgradeNeedElixir"),
         C(G, InfiniteWaveCreateTileCount, "InfiniteWaveCreateTileCount"),
         C(G, InfiniteHeartCount, "InfiniteHeartCount"),
         C(G, InfiniteWavePayRewardPrice, "InfiniteWavePayRewardPrice"),
         C(G, RankInitTime, "RankInitTime"),
         C(G, CreateTileCooldown, "CreateTileCooldown"),
         C(G, SlowSpeed, "SlowSpeed"),
         C(G, SynthesisNormalCount, "SynthesisNormalCount"),
         C(G, SynthesisRareCount, "SynthesisRareCount"),
         C(G, SynthesisUniqueCount, "SynthesisUniqueCount"),
         C(G, SynthesisNeedGold, "SynthesisNeedGold"),
         C(G, SynergyLevelConditions, "SynergyLevelConditions"),
         C(G, GetCreateTileCondition, "GetCreateTileCondition"),
         C(G, MaxStarCount, "MaxStarCount"),
         C(G, SweepMaxCount, "SweepMaxCount"),
         C(G, SuccessiveFailRewardIds, "SuccessiveFailRewardIds"),
         C(G, CardUseCooldown, "CardUseCooldown"),
         C(G, InfiniteWaveOpenLevel, "InfiniteWaveOpenLevel"),
         C(G, InfiniteWaveRewards, "InfiniteWaveRewards"),
         C(G, InfiniteWaveRewardRankMin, "InfiniteWaveRewardRankMin"),
         C(G, InfiniteWaveRewardRankMax, "InfiniteWaveRewardRankMax"),
         C(G, ReverseGamePlayTime, "ReverseGamePlayTime"),
         C(G, ReverseGameSpeedUpTime, "ReverseGameSpeedUpTime"),
         C(G, CardGainCondition, "CardGainCondition"),
         C(G, CardGainReward, "CardGainReward"),
         C(G, ReverseOpenStage, "ReverseOpenStage"),
         C(G, DailyDungeonPlayCount, "DailyDungeonPlayCount"),
         C(G, DailyDungeonOpenLevel, "DailyDungeonOpenLevel"),
         C(G, ReverseElixirCreateDelayTime, "ReverseElixirCreateDelayTime"),
         C(G, ReviewLevel, "ReviewLevel"),
         C(G, ContinueGameGemValue, "ContinueGameGemValue"),
         C(G, ShamanUpgradeAdsTime, "ShamanUpgradeAdsTime"),
         C(G, BattleUpgradeValue, "BattleUpgradeValue"),
         C(G, InfiniteWaveIncreaseValue, "InfiniteWaveIncreaseValue"),
         C(G, InfiniteWaveCreateDelayValue, "InfiniteWaveCreateDelayValue"),
         C(G, UpgradeBeadPrice, "UpgradeBeadPrice"),
         C(G, UpgradeBeadMaxBuyCount, "UpgradeBeadMaxBuyCount"),
         C(G, GoldAdsTime, "GoldAdsTime"),
         C(G, TodayInfiniteWaveReward, "TodayInfiniteWaveReward"),
         C(G, PVPSummonCount, "PVPSummonCount"),
         C(G, NicknameChangePrice, "NicknameChangePrice"),
         C(G, PVPSpeedUpTime, "PVPSpeedUpTime"),
         C(G, PVPEnemyStartElixir, "PVPEnemyStartElixir"),
         C(G, PVPEnemyElixirCreateDelayTime, "PVPEnemyElixirCreateDelayTime"),
         C(G, PVPEnemySummonDelay, "PVPEnemySummonDelay"),
         C(G, PVPPlayTime, "PVPPlayTime"),
         C(G, PVPEnemySkillNerf, "PVPEnemySkillNerf"),
         C(G, PVPSkillNerf, "PVPSkillNerf"),
         C(G, PVPGemRewards, "PVPGemRewards"),
         C(G, PVPBellRewards, "PVPBellRewards"),
         C(G, PVPRewardRankMin, "PVPRewardRankMin"),
         C(G, PVPRewardRankMax, "PVPRewardRankMax"),
         C(G, SkinColorBuyPrice, "SkinColorBuyPrice"),
         C(G, SkinColorMaxCount, "SkinColorMaxCount"),
         C(G, PVPTicketRecharge, "PVPTicketRecharge"),
         C(G, PVPTicketRechargePrice, "PVPTicketRechargePrice"),
         C(G, PVPTicketBuyRecharge, "PVPTicketBuyRecharge"),
         C(G, PVPSummonPercent, "PVPSummonPercent"),
         C(G, PVPSkillPercent, "PVPSkillPercent"),
         C(G, PVPUpgradePercent, "PVPUpgradePercent"),
         C(G, PVPOpenLevel, "PVPOpenLevel")});
    return b;
}

const RowBinding<AnimalProto>& RowTraits<AnimalProto>::Binding() {
    using R = AnimalProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "AnimalProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "desc"), C(R, ClassType, "class"),
         C(R, GradeType, "grade"), C(R, Level, "level"), C(R, ResourcesName, "resources_name"),
         C(R, EffectName, "effect_name"), C(R, MaxHP, "max_hp"), C(R, AttackDamage, "damage"),
         C(R, AttackRange, "attack_range"), C(R, AttackCount, "attack_count"), C(R, TargetCount, "target_count"),
         C(R, AttackDelay, "attack_delay"), C(R, MoveSpeed, "move_speed"), C(R, NeedElixir, "need_elixir"),
         C(R, MoveType, "move_type"), C(R, AttackType, "attack_type"), C(R, SkillID, "skill_id"),
         C(R, SkillActuationCount, "skill_actuation_count"), C(R, DisplayType, "display_type"),
         C(R, SoulEffectType, "effect_type"), C(R, SplashType, "splash_type"),
         C(R, AttributeType, "attribute_type")});
    return b;
}

const RowBinding<MonsterProto>& RowTraits<MonsterProto>::Binding() {
    using R = MonsterProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "MonsterProto",
        {C(R, ID, "ID"), C(R, ClassType, "class"), C(R, Level, "level"), C(R, ResourcesName, "resources_name"),
         C(R, EffectName, "effect_name"), C(R, MaxHP, "max_hp"), C(R, AttackDamage, "attack_damage"),
         C(R, AttackRange, "attack_range"), C(R, AttackCount, "attack_count"), C(R, MoveSpeed, "move_speed"),
         C(R, TargetCount, "target_count"), C(R, AttackDelay, "attack_delay"), C(R, MoveType, "move_type"),
         C(R, AttackType, "attack_type"), C(R, Scale, "scale"), C(R, DamageToShaman, "damage_to_shaman"),
         C(R, SkillType, "skill_type"), C(R, SkillDelay, "skill_delay"), C(R, DelayAfterSkill, "delay_after_skill"),
         C(R, RevivalTime, "reverse_revival_time")});
    return b;
}
SAME_BINDING(MonsterPVPProto)

const RowBinding<SkillProto>& RowTraits<SkillProto>::Binding() {
    using R = SkillProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "SkillProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "description"), C(R, Damage, "damage"), C(R, Level, "level"),
         C(R, SkillType, "skill_type"), C(R, GradeType, "grade"), C(R, mRangeType, "range_type"),
         C(R, TargetType, "target_type"), C(R, ApplyType, "apply_type"), C(R, mTargetCount, "target_count"),
         C(R, NeedElixir, "need_elixir"), C(R, DotAttackCount, "dot_attack_count"), C(R, Duration, "duration"),
         C(R, IconName, "icon_name"), C(R, EffectName, "effect_name"), C(R, UseType, "use_type"),
         C(R, ShakeType, "camera_shake"), C(R, CoolDown, "cool_down"), C(R, PercentType, "percent_type")});
    return b;
}

const RowBinding<StatProto>& RowTraits<StatProto>::Binding() {
    using R = StatProto;
    static const RowBinding<R>& b = *new RowBinding<R>("StatProto", {C(R, ID, "ID"), C(R, Level, "level"), C(R, Hp, "hp"),
                                               C(R, BattleUpgrade, "battle_upgrade"), C(R, NextExp, "next_need_exp")});
    return b;
}

const RowBinding<StageProto>& RowTraits<StageProto>::Binding() {
    using R = StageProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "StageProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Chapter, "chapter"), C(R, Stage, "stage"), C(R, Level, "level"),
         C(R, GetGoldMin, "gold_min"), C(R, GetGoldMax, "gold_max"), C(R, ResourceMap, "resource_map_name"),
         C(R, BackgroundMap, "background_name"), C(R, ResourceSound, "resource_sound"),
         C(R, MonsterGroupID, "monster_group"), C(R, FirstClearItemType, "first_clear_item_type"),
         C(R, FirstClearItemID, "first_clear_item_id"), C(R, FirstClearItemCount, "first_clear_item_count"),
         C(R, RewardGroupID, "reward_group"), C(R, HeartConsumeCount, "heart_consume_count"),
         C(R, CreateCount, "create_count"), C(R, GetExp, "get_exp")});
    return b;
}
SAME_BINDING(CemeteryProto)
SAME_BINDING(DesertProto)
SAME_BINDING(VolcanoProto)

const RowBinding<ReverseProto>& RowTraits<ReverseProto>::Binding() {
    using R = ReverseProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ReverseProto",
        {C(R, ID, "ID"), C(R, StageID, "stage_id"), C(R, Level, "level"), C(R, MonsterGroup, "monster_group"),
         C(R, FirstClearItemType, "first_clear_item_type"), C(R, FirstClearItemID, "first_clear_item_id"),
         C(R, FirstClearItemCount, "first_clear_item_count"), C(R, RewardGroupID, "reward_group")});
    return b;
}
SAME_BINDING(ReverseCemeteryProto)
SAME_BINDING(ReverseDesertProto)
SAME_BINDING(ReverseVolcanoProto)

const RowBinding<MonsterGroupProto>& RowTraits<MonsterGroupProto>::Binding() {
    using R = MonsterGroupProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "MonsterGroupProto",
        {C(R, ID, "ID"), C(R, MonsterIDs, "monster_ids"), C(R, Easy_MonsterLevels, "monster_levels_easy"),
         C(R, ClearCount, "clear_count"), C(R, MonsterCreateDelay, "monster_show_seconds"), C(R, BossID, "boss_id"),
         C(R, Easy_BossLevel, "boss_level_easy"), C(R, Normal_MonsterLevels, "monster_levels_normal"),
         C(R, Normal_BossLevel, "boss_level_normal"), C(R, Hard_MonsterLevels, "monster_levels_hard"),
         C(R, Hard_BossLevel, "boss_level_hard")});
    return b;
}

const RowBinding<ReverseMonsterGroupProto>& RowTraits<ReverseMonsterGroupProto>::Binding() {
    using R = ReverseMonsterGroupProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ReverseMonsterGroupProto",
        {C(R, ID, "ID"), C(R, MonsterIDs, "monster_ids"), C(R, Easy_MonsterLevels, "monster_levels_easy"),
         C(R, ClearCount, "clear_count"), C(R, BossIDs, "boss_id"), C(R, Easy_BossLevel, "boss_level_easy"),
         C(R, Normal_MonsterLevels, "monster_levels_normal"), C(R, Normal_BossLevel, "boss_level_normal"),
         C(R, Hard_MonsterLevels, "monster_levels_hard"), C(R, Hard_BossLevel, "boss_level_hard")});
    return b;
}

const RowBinding<MonsterGroupPVPProto>& RowTraits<MonsterGroupPVPProto>::Binding() {
    using R = MonsterGroupPVPProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "MonsterGroupPVPProto",
        {C(R, ID, "ID"), C(R, MonsterIDs, "monster_ids"), C(R, MonsterLevels, "monster_level"),
         C(R, ClearCount, "clear_count"), C(R, MonsterCreateDelay, "monster_show_seconds"), C(R, BossID, "boss_id"),
         C(R, BossLevel, "boss_level")});
    return b;
}

const RowBinding<StagePVPProto>& RowTraits<StagePVPProto>::Binding() {
    using R = StagePVPProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "StagePVPProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Chapter, "chapter"), C(R, Stage, "stage"), C(R, Level, "level"),
         C(R, GetGoldMin, "gold_min"), C(R, GetGoldMax, "gold_max"), C(R, ResourceMap, "resource_map_name"),
         C(R, PvPRound, "pvp_round"), C(R, BackgroundMap, "background_name"), C(R, ResourceSound, "resource_sound"),
         C(R, MonsterGroupID, "monster_group"), C(R, CreateCount, "create_count")});
    return b;
}

const RowBinding<DailyDungeonProto>& RowTraits<DailyDungeonProto>::Binding() {
    using R = DailyDungeonProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "DailyDungeonProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Day, "day"), C(R, Level, "level"),
         C(R, RewardItemType, "reward_item_type"), C(R, RewardItemID, "reward_item_id"),
         C(R, RewardItemCount, "reward_item_count"), C(R, HeartConsumeCount, "heart_consume_count"),
         C(R, TileCount, "tile_count"), C(R, MonsterIds, "monster_ids"), C(R, MonsterLevels, "monster_levels"),
         C(R, MonsterDelays, "monster_create_delay"), C(R, BossIds, "boss_id"), C(R, BossLevels, "boss_level"),
         C(R, ClearCount, "clear_count")});
    return b;
}

const RowBinding<InfiniteWaveProtoData>& RowTraits<InfiniteWaveProtoData>::Binding() {
    using R = InfiniteWaveProtoData;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "InfiniteWaveProtoData",
        {C(R, ID, "ID"), C(R, ConditionWave, "condition_wave"), C(R, NormalBundleNames, "normal_bundle_name"),
         C(R, NormalResourceNames, "normal_resource_name"), C(R, NormalRewardType, "normal_reward_type"),
         C(R, NormalRewardID, "normal_reward_id"), C(R, NormalRewardValue, "normal_reward_val"),
         C(R, PassBundleNames, "pay_bundle_name"), C(R, PassResourceNames, "pay_resource_name"),
         C(R, PassRewardType, "pay_reward_type"), C(R, PassRewardID, "pay_reward_id"),
         C(R, PassRewardValue, "pay_reward_val")});
    return b;
}

const RowBinding<UpgradeProto>& RowTraits<UpgradeProto>::Binding() {
    using R = UpgradeProto;
    static const RowBinding<R>& b = *new RowBinding<R>("UpgradeProto", {C(R, ID, "ID"), C(R, Level, "level"), C(R, NeedGold, "need_gold"),
                                                  C(R, NeedCardCount, "need_card_count"), C(R, GetExp, "get_exp")});
    return b;
}
SAME_BINDING(NormalUpgradeProto)
SAME_BINDING(RareUpgradeProto)
SAME_BINDING(UniqueUpgradeProto)
SAME_BINDING(LegnedUpgradeProto)

const RowBinding<SynergyProto>& RowTraits<SynergyProto>::Binding() {
    using R = SynergyProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "SynergyProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, IconName, "icon"), C(R, Desc, "desc"), C(R, CardIDs, "animal_ids"),
         C(R, BuffType1, "buff_type1"), C(R, BuffValues1, "buff_value1"), C(R, BuffType2, "buff_type2"),
         C(R, BuffValues2, "buff_value2")});
    return b;
}

const RowBinding<ShamanUpgradeProto>& RowTraits<ShamanUpgradeProto>::Binding() {
    using R = ShamanUpgradeProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ShamanUpgradeProto",
        {C(R, ID, "ID"), C(R, Level, "level"), C(R, BuffHp, "hp_upgrade"), C(R, BuffAttacker, "battle_buff_attacker"),
         C(R, BuffTancker, "battle_buff_tanker"), C(R, BuffHelper, "battle_buff_helper"),
         C(R, NeedBead, "need_bead")});
    return b;
}

const RowBinding<CharacterSkinProto>& RowTraits<CharacterSkinProto>::Binding() {
    using R = CharacterSkinProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "CharacterSkinProto",
        {C(R, ID, "ID"), C(R, ResourcesName, "resource_name"), C(R, SkinBuffType, "skin_type"), C(R, Value, "value"),
         C(R, DisPlayType, "display_type"), C(R, NoHaveDesc, "nohave_desc")});
    return b;
}

const RowBinding<StoreProto>& RowTraits<StoreProto>::Binding() {
    using R = StoreProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "StoreProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, ProductName, "product_name"), C(R, BundleName, "bundle_name"),
         C(R, IconName, "icon_name"), C(R, SellType, "sell_type"), C(R, PaymentType, "payment_type"),
         C(R, Price, "price"), C(R, TotalGemCount, "total_gem_count"), C(R, GemCount, "gem_count"),
         C(R, GoldCount, "gold_count"), C(R, ChestID, "chest_id"), C(R, ChestCount, "chest_count"),
         C(R, CardID, "card_id"), C(R, CardCount, "card_count"), C(R, HeartCount, "heart_count"),
         C(R, SkinID, "skin_id"), C(R, LimitCount, "limit_count"), C(R, SalePercent, "sale_percent"),
         DateColumn<&R::mStartTime>("start_time", "mStartTime"), DateColumn<&R::mEndTime>("end_time", "mEndTime"),
         C(R, DisplayType, "display_type"), C(R, InAppID, "inapp_id"), C(R, ProductType, "product_type"),
         C(R, Sort, "sort"), C(R, DesignType, "design_type"), C(R, DoubleEventCount, "double_event")});
    return b;
}

const RowBinding<ChestProto>& RowTraits<ChestProto>::Binding() {
    using R = ChestProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ChestProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, BundleName, "bundle_name"), C(R, ChestType, "chest_type"),
         C(R, ResourceName, "icon_name"), C(R, MinGold, "min_gold"), C(R, MaxGold, "max_gold"),
         C(R, GemCount, "gem_count"), C(R, NormalCardCount, "normal_count"), C(R, RareCardCount, "rare_count"),
         C(R, UniqueCardCount, "unique_count"), C(R, UniqueCardPercent, "unique_percent"),
         C(R, LegendCardCount, "legend_count"), C(R, LegendCardPercent, "legend_percent"),
         C(R, QuestPoint, "quest_point")});
    return b;
}

const RowBinding<BellStoreProto>& RowTraits<BellStoreProto>::Binding() {
    using R = BellStoreProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "BellStoreProto", {C(R, ID, "ID"), C(R, Name, "name"), C(R, ItemType, "reward_type"), C(R, ItemID, "reward_id"),
                           C(R, ItemCount, "item_count"), C(R, LimitCount, "limit_count"), C(R, Price, "price")});
    return b;
}

const RowBinding<AccrueProto>& RowTraits<AccrueProto>::Binding() {
    using R = AccrueProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "AccrueProto",
        {C(R, ID, "ID"), C(R, Condition, "condition"), C(R, GemCount, "gem_count"), C(R, GoldCount, "gold_count"),
         C(R, ChestID, "chest_id"), C(R, ChestCount, "chest_count"), C(R, CardID, "card_id"),
         C(R, CardCount, "card_count"), C(R, HeartCount, "heart_count")});
    return b;
}

const RowBinding<ItemProto>& RowTraits<ItemProto>::Binding() {
    using R = ItemProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ItemProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "desc"), C(R, BundleName, "bundle_name"),
         C(R, IconName, "icon_name"), C(R, Type, "item_type"), C(R, Value, "value"), C(R, Price, "price"),
         C(R, BundlePrice, "price_bundle"), C(R, ApplyType, "apply_type"), C(R, BundleCount, "bundle_count")});
    return b;
}

const RowBinding<RewardGroupProto>& RowTraits<RewardGroupProto>::Binding() {
    using R = RewardGroupProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "RewardGroupProto",
        {C(R, ID, "ID"), C(R, GroupID, "group_id"), C(R, RewardItemType, "reward_item_type"),
         C(R, RewardItemID, "reward_item_id"), C(R, Easy_RewardItemPercent, "reward_item_percent_easy"),
         C(R, Easy_RewardItemMin, "reward_item_min_easy"), C(R, Easy_RewardItemMax, "reward_item_max_easy"),
         C(R, Normal_RewardItemPercent, "reward_item_percent_normal"),
         C(R, Normal_RewardItemMin, "reward_item_min_normal"), C(R, Normal_RewardItemMax, "reward_item_max_normal")});
    return b;
}

const RowBinding<DailyQuestProto>& RowTraits<DailyQuestProto>::Binding() {
    using R = DailyQuestProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "DailyQuestProto",
        {C(R, ID, "ID"), C(R, Name, "desc"), C(R, Count, "count"), C(R, RewardType, "reward_type"),
         C(R, RewardID, "reward_id"), C(R, RewardValue, "reward_val"), C(R, RewardPoint, "reward_point"),
         C(R, QuestType, "quest_type")});
    return b;
}

const RowBinding<GrowQuestProto>& RowTraits<GrowQuestProto>::Binding() {
    using R = GrowQuestProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "GrowQuestProto",
        {C(R, ID, "ID"), C(R, Name, "desc"), C(R, Day, "day"), C(R, Count, "count"), C(R, RewardType, "reward_type"),
         C(R, RewardID, "reward_id"), C(R, RewardValue, "reward_val"), C(R, QuestType, "quest_type")});
    return b;
}

const RowBinding<GrowQuestSpecialProto>& RowTraits<GrowQuestSpecialProto>::Binding() {
    using R = GrowQuestSpecialProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "GrowQuestSpecialProto",
        {C(R, ID, "ID"), C(R, BonusDay, "bonus_day"), C(R, RewardType_01, "item_type_01"),
         C(R, RewardID_01, "item_id_01"), C(R, RewardCount_01, "item_count_01"), C(R, RewardType_02, "item_type_02"),
         C(R, RewardID_02, "item_id_02"), C(R, RewardCount_02, "item_count_02")});
    return b;
}

const RowBinding<AchievementProto>& RowTraits<AchievementProto>::Binding() {
    using R = AchievementProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "AchievementProto",
        {C(R, ID, "ID"), C(R, Desc, "desc"), C(R, Count, "count"), C(R, RewardType, "reward_type"),
         C(R, RewardID, "reward_id"), C(R, RewardValue, "reward_val"), C(R, AchievementType, "quest_type"),
         C(R, UnlockID, "unlock_id")});
    return b;
}

const RowBinding<DailyRewardProto>& RowTraits<DailyRewardProto>::Binding() {
    using R = DailyRewardProto;
    static const RowBinding<R>& b = *new RowBinding<R>("DailyRewardProto", {C(R, ID, "ID"), C(R, ItemType, "item_type"),
                                                      C(R, ItemID, "item_id"), C(R, Count, "count")});
    return b;
}
SAME_BINDING(SpecialDailyRewardProto)

const RowBinding<ShamanPassProto>& RowTraits<ShamanPassProto>::Binding() {
    using R = ShamanPassProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ShamanPassProto",
        {C(R, ID, "ID"), C(R, Desc, "desc"), C(R, Number, "number"), C(R, Count, "count"),
         C(R, NormalBundleNames, "normal_bundle_name"), C(R, NormalResourceNames, "normal_resource_name"),
         C(R, NormalRewardType, "normal_reward_type"), C(R, NormalRewardID, "normal_reward_id"),
         C(R, NormalRewardValue, "normal_reward_val"), C(R, PassBundleNames, "pass_bundle_name"),
         C(R, PassResourceNames, "pass_resource_name"), C(R, PassRewardType, "pass_reward_type"),
         C(R, PassRewardID, "pass_reward_id"), C(R, PassRewardValue, "pass_reward_val"),
         C(R, QuestType, "quest_type")});
    return b;
}

const RowBinding<HelpProto>& RowTraits<HelpProto>::Binding() {
    using R = HelpProto;
    static const RowBinding<R>& b = *new RowBinding<R>("HelpProto",
                                 {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "desc"), C(R, Type, "type")});
    return b;
}

const RowBinding<NoticeProto>& RowTraits<NoticeProto>::Binding() {
    using R = NoticeProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "NoticeProto", {C(R, ID, "ID"), C(R, AOS_Version, "aos_version"), C(R, IOS_Version, "ios_version"),
                        C(R, AOS_Desc, "aos_desc"), C(R, IOS_Desc, "ios_desc")});
    return b;
}
