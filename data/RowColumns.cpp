/*
 * Ties the columns of the game's data tables to the members of the row structs, together with the
 * range a numeric cell must keep. A Binding() call builds its column list on first use and hands
 * back the same object from then on, and SAME_BINDING lets a row type answer with its base row's
 * binding. The store's price and its two date columns swap in converters of their own, which check
 * the cell and then keep it as text. Order counts in the store row: the price converter reads the
 * payment type that an earlier column has already put in the row.
 */
#include "data/RowColumns.h"

#include "data/DateText.h"
#include "data/StorePrices.h"

// Defined after the includes, so a C used inside those headers, for example as a template
// parameter, is not replaced. It stays defined to the end of the file, so a header included
// further down would be affected.
#define C BRACKMOOR_COLUMN

// Bindings are built once and never freed: a worker still parsing while the process exits must
// not read a destroyed one.

namespace {

// A text the table's arena keeps when the binder gives one.
void KeepText(std::string_view cell, ListArena* lists, TextCell& out) {
    // Without an arena the cell is built by TextCell's own constructor. Both converters below
    // store through here, so the null case is handled in this one place.
    out = lists ? TextCell::Kept(cell, *lists) : TextCell(cell);
}

// A date-time text column: kept as text, but a non-empty cell must read as a date-time.
template <auto Member>
bool ConvertDateText(typename MemberTraits<Member>::Class& row, std::string_view cell, ListArena* lists,
                     std::string& failure) {
    // Only the success of the parse is used and the parsed time is dropped, so code that needs the
    // time has to parse the text again. There is no separate test for an empty cell here; one that
    // reaches this line is judged by the parser like any other text.
    if (!DateText::ParseLocalDateTime(cell)) {
        failure = "String was not recognized as a valid DateTime.";
        // Returning before KeepText leaves the row's member as it was. The failure text is written
        // on this path alone, so a caller should look at it only after a false result.
        return false;
    }
    KeepText(cell, lists, row.*Member);
    return true;
}

// Member is a pointer to a data member passed as a template argument, so each date column gets its
// own converter function. The member is then part of the function's type-checked code, and a plain
// function address is enough to store in the column. The key is the table's column name and the
// field is the member's name, as in "start_time" and "mStartTime".
template <auto Member>
ColumnBinding<typename MemberTraits<Member>::Class> DateColumn(std::string_view key, std::string_view field) {
    auto column = MakeColumn<Member>(key, field);
    // Must come after MakeColumn, whose result is kept except for the converter. The replacement
    // needs the same parameters and result as ConvertStorePrice, since both are assigned to a
    // column's convert.
    column.convert = &ConvertDateText<Member>;
    return column;
}

// A store row's price, read as the store reads it for the row's payment: a whole amount of gems
// or gold, or a money text for cash. The payment column binds before it (declared earlier).
bool ConvertStorePrice(StoreProto& row, std::string_view cell, ListArena* lists, std::string& failure) {
    // Cash is the only payment tested by name, so a payment type added later falls into the
    // whole-number branch until it gets a case here. For example, the text 0.99 goes to MoneyPrice
    // on a Cash row, but to WholePrice on a gem row, where the rule is a whole number. If the
    // price were bound before the payment, this test would see whatever PaymentType held before
    // its own cell was read.
    if (row.PaymentType == StorePaymentType::Cash) {
        if (!MoneyPrice(cell)) {
            failure = "A cash price must be a non-negative amount such as 0.99.";
            return false;
        }
    } else if (!WholePrice(cell)) {
        // The wording names gems and gold, but this message is given for every payment type other
        // than Cash.
        failure = "A gem or gold price must be a whole non-negative number.";
        return false;
    }
    // Reached only once one of the two price checks has passed. The text itself is stored and the
    // checked number is not, so a reader of Price must again pick the parser by PaymentType.
    KeepText(cell, lists, row.Price);
    return true;
}

// The price has no AtLeast bound like the other amounts because its lower limit depends on the
// payment type, and ConvertStorePrice applies it. It is a function rather than a C entry so that
// the converter can be replaced before the column joins the list.
ColumnBinding<StoreProto> StorePriceColumn() {
    auto column = MakeColumn<&StoreProto::Price>("price", "Price");
    column.convert = &ConvertStorePrice;
    return column;
}

}  // namespace

// Defines Binding() for a row type that has the same columns as its base row. The result is the
// base's own object, typed for BaseRow, so a member added only to the derived row is not bound
// through it; such a row needs a full Binding() of its own. BaseRow must be a different type from
// Row, or the function would call itself without end. The macro expands to a whole function, so
// its uses take no semicolon.
#define SAME_BINDING(Row)                                                      \
    const RowBinding<RowTraits<Row>::BaseRow>& RowTraits<Row>::Binding() {      \
        return RowTraits<RowTraits<Row>::BaseRow>::Binding();                   \
    }

// There is no template<> in front because RowTraits<GameSetting> is an explicit specialization,
// whose members are defined like those of an ordinary class. The same holds for the Binding()
// definitions that follow.
const RowBinding<GameSetting>& RowTraits<GameSetting>::Binding() {
    // The static is a reference to a heap object, so no destructor is registered for process exit.
    // C++ runs this initializer once even when several threads make the first call together, and
    // the others wait until it is done. The bindings below use the same pattern, and replacing it
    // with a plain static object would bring back destruction at exit.
    static const RowBinding<GameSetting>& b = *new RowBinding<GameSetting>("GameSetting", {C(GameSetting, key, "Key"), C(GameSetting, Value, "Value")});
    return b;
}

// Every setting here is a column of its own, and the quoted key is what the table must carry. Key
// and member are separate spellings: OpenStartChestNeedCount reads "OpenStarChestCount", so
// correcting one side alone changes which column is looked up.
const RowBinding<GameSettingProto>& RowTraits<GameSettingProto>::Binding() {
    using G = GameSettingProto;
    // CardMaxLevel and GetCreateTileCondition start at 1, so a 0 in either is out of range, while
    // the other lower bounds are 0. SuccessiveFailRewardIds is the one column without a bound,
    // since it holds ids and not amounts. The three PVP percents are each limited to 0 to 100 on
    // their own; 60, 60 and 60 would satisfy all three, as no rule here ties them to a sum.
    static const RowBinding<G>& b = *new RowBinding<G>(
        "GameSettingProto",
        {C(G, NormalCardPrice, "NormalCardPrice").AtLeast(0),
         C(G, RareCardPrice, "RareCardPrice").AtLeast(0),
         C(G, UniqueCardPrice, "UniqueCardPrice").AtLeast(0),
         C(G, LegendCardPrice, "LegendCardPrice").AtLeast(0),
         C(G, HeartMaxCount, "HeartMaxCount").AtLeast(0),
         C(G, OpenStartChestNeedCount, "OpenStarChestCount").AtLeast(0),
         C(G, BattleStartElixirCount, "BattleStartElixirCount").AtLeast(0),
         C(G, BattleElixirCreateDelayTime, "BattleElixirCreateDelayTime").AtLeast(0),
         C(G, NicknameMinLength, "NicknameMinLength").AtLeast(0),
         C(G, NicknameMaxLength, "NicknameMaxLength").AtLeast(0),
         C(G, CardMaxLevel, "CardMaxLevel").AtLeast(1),
         C(G, FailGiftChestCondition, "FailGiftChestCondition").AtLeast(0),
         C(G, UpgradeHPValue, "UpgradeHPValue").AtLeast(0),
         C(G, UpgradeAttackValue, "UpgradeAttackValue").AtLeast(0),
         C(G, UpgradeConditionLevel, "UpgradeConditionLevel").AtLeast(0),
         C(G, DailyQuestUpdatePay, "DailyQuestUpdatePay").AtLeast(0),
         C(G, HeartPrice, "HeartPrice").AtLeast(0),
         C(G, HeartRechargeCount, "HeartRechargeCount").AtLeast(0),
         C(G, ClassUpgradeNeedElixir, "ClassUpgradeNeedElixir").AtLeast(0),
         C(G, InfiniteWaveCreateTileCount, "InfiniteWaveCreateTileCount").AtLeast(0),
         C(G, InfiniteHeartCount, "InfiniteHeartCount").AtLeast(0),
         C(G, InfiniteWavePayRewardPrice, "InfiniteWavePayRewardPrice").AtLeast(0),
         C(G, RankInitTime, "RankInitTime").AtLeast(0),
         C(G, CreateTileCooldown, "CreateTileCooldown").AtLeast(0),
         C(G, SlowSpeed, "SlowSpeed").AtLeast(0),
         C(G, SynthesisNormalCount, "SynthesisNormalCount").AtLeast(0),
         C(G, SynthesisRareCount, "SynthesisRareCount").AtLeast(0),
         C(G, SynthesisUniqueCount, "SynthesisUniqueCount").AtLeast(0),
         C(G, SynthesisNeedGold, "SynthesisNeedGold").AtLeast(0),
         C(G, SynergyLevelConditions, "SynergyLevelConditions").AtLeast(0),
         C(G, GetCreateTileCondition, "GetCreateTileCondition").AtLeast(1),
         C(G, MaxStarCount, "MaxStarCount").AtLeast(0),
         C(G, SweepMaxCount, "SweepMaxCount").AtLeast(0),
         C(G, SuccessiveFailRewardIds, "SuccessiveFailRewardIds"),
         C(G, CardUseCooldown, "CardUseCooldown").AtLeast(0),
         C(G, InfiniteWaveOpenLevel, "InfiniteWaveOpenLevel").AtLeast(0),
         C(G, InfiniteWaveRewards, "InfiniteWaveRewards").AtLeast(0),
         C(G, InfiniteWaveRewardRankMin, "InfiniteWaveRewardRankMin").AtLeast(0),
         C(G, InfiniteWaveRewardRankMax, "InfiniteWaveRewardRankMax").AtLeast(0),
         C(G, ReverseGamePlayTime, "ReverseGamePlayTime").AtLeast(0),
         C(G, ReverseGameSpeedUpTime, "ReverseGameSpeedUpTime").AtLeast(0),
         C(G, CardGainCondition, "CardGainCondition").AtLeast(0),
         C(G, CardGainReward, "CardGainReward").AtLeast(0),
         C(G, ReverseOpenStage, "ReverseOpenStage").AtLeast(0),
         C(G, DailyDungeonPlayCount, "DailyDungeonPlayCount").AtLeast(0),
         C(G, DailyDungeonOpenLevel, "DailyDungeonOpenLevel").AtLeast(0),
         C(G, ReverseElixirCreateDelayTime, "ReverseElixirCreateDelayTime").AtLeast(0),
         C(G, ReviewLevel, "ReviewLevel").AtLeast(0),
         C(G, ContinueGameGemValue, "ContinueGameGemValue").AtLeast(0),
         C(G, ShamanUpgradeAdsTime, "ShamanUpgradeAdsTime").AtLeast(0),
         C(G, BattleUpgradeValue, "BattleUpgradeValue").AtLeast(0),
         C(G, InfiniteWaveIncreaseValue, "InfiniteWaveIncreaseValue").AtLeast(0),
         C(G, InfiniteWaveCreateDelayValue, "InfiniteWaveCreateDelayValue").AtLeast(0),
         C(G, UpgradeBeadPrice, "UpgradeBeadPrice").AtLeast(0),
         C(G, UpgradeBeadMaxBuyCount, "UpgradeBeadMaxBuyCount").AtLeast(0),
         C(G, GoldAdsTime, "GoldAdsTime").AtLeast(0),
         C(G, TodayInfiniteWaveReward, "TodayInfiniteWaveReward").AtLeast(0),
         C(G, PVPSummonCount, "PVPSummonCount").AtLeast(0),
         C(G, NicknameChangePrice, "NicknameChangePrice").AtLeast(0),
         C(G, PVPSpeedUpTime, "PVPSpeedUpTime").AtLeast(0),
         C(G, PVPEnemyStartElixir, "PVPEnemyStartElixir").AtLeast(0),
         C(G, PVPEnemyElixirCreateDelayTime, "PVPEnemyElixirCreateDelayTime").AtLeast(0),
         C(G, PVPEnemySummonDelay, "PVPEnemySummonDelay").AtLeast(0),
         C(G, PVPPlayTime, "PVPPlayTime").AtLeast(0),
         C(G, PVPEnemySkillNerf, "PVPEnemySkillNerf").AtLeast(0),
         C(G, PVPSkillNerf, "PVPSkillNerf").AtLeast(0),
         C(G, PVPGemRewards, "PVPGemRewards").AtLeast(0),
         C(G, PVPBellRewards, "PVPBellRewards").AtLeast(0),
         C(G, PVPRewardRankMin, "PVPRewardRankMin").AtLeast(0),
         C(G, PVPRewardRankMax, "PVPRewardRankMax").AtLeast(0),
         C(G, SkinColorBuyPrice, "SkinColorBuyPrice").AtLeast(0),
         C(G, SkinColorMaxCount, "SkinColorMaxCount").AtLeast(0),
         C(G, PVPTicketRecharge, "PVPTicketRecharge").AtLeast(0),
         C(G, PVPTicketRechargePrice, "PVPTicketRechargePrice").AtLeast(0),
         C(G, PVPTicketBuyRecharge, "PVPTicketBuyRecharge").AtLeast(0),
         C(G, PVPSummonPercent, "PVPSummonPercent").Between(0, 100),
         C(G, PVPSkillPercent, "PVPSkillPercent").Between(0, 100),
         C(G, PVPUpgradePercent, "PVPUpgradePercent").Between(0, 100),
         C(G, PVPOpenLevel, "PVPOpenLevel").AtLeast(0)});
    return b;
}

// Bounds are set on amounts such as health, damage, counts and times. Ids, names and type columns
// have none, because a minimum says nothing useful about them. This split runs through the tables
// below as well.
const RowBinding<AnimalProto>& RowTraits<AnimalProto>::Binding() {
    using R = AnimalProto;
    // Several keys differ from their members: ClassType reads "class", GradeType reads "grade" and
    // SoulEffectType reads "effect_type". AttackDamage reads "damage" here but "attack_damage" in
    // MonsterProto, so entries cannot be copied between the two lists unchanged.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "AnimalProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "desc"), C(R, ClassType, "class"),
         C(R, GradeType, "grade"), C(R, Level, "level").AtLeast(0), C(R, ResourcesName, "resources_name"),
         C(R, EffectName, "effect_name"), C(R, MaxHP, "max_hp").AtLeast(0), C(R, AttackDamage, "damage").AtLeast(0),
         C(R, AttackRange, "attack_range").AtLeast(0), C(R, AttackCount, "attack_count").AtLeast(0), C(R, TargetCount, "target_count").AtLeast(0),
         C(R, AttackDelay, "attack_delay").AtLeast(0), C(R, MoveSpeed, "move_speed").AtLeast(0), C(R, NeedElixir, "need_elixir").AtLeast(0),
         C(R, MoveType, "move_type"), C(R, AttackType, "attack_type"), C(R, SkillID, "skill_id"),
         C(R, SkillActuationCount, "skill_actuation_count").AtLeast(0), C(R, DisplayType, "display_type"),
         C(R, SoulEffectType, "effect_type"), C(R, SplashType, "splash_type"),
         C(R, AttributeType, "attribute_type")});
    return b;
}

// RevivalTime reads "reverse_revival_time", the one key here with the reverse prefix. Range checks
// cover the combat numbers, including Scale, which may be 0 but not negative.
const RowBinding<MonsterProto>& RowTraits<MonsterProto>::Binding() {
    using R = MonsterProto;
    static const RowBinding<R>& b = *new RowBinding<R>(
        "MonsterProto",
        {C(R, ID, "ID"), C(R, ClassType, "class"), C(R, Level, "level").AtLeast(0), C(R, ResourcesName, "resources_name"),
         C(R, EffectName, "effect_name"), C(R, MaxHP, "max_hp").AtLeast(0), C(R, AttackDamage, "attack_damage").AtLeast(0),
         C(R, AttackRange, "attack_range").AtLeast(0), C(R, AttackCount, "attack_count").AtLeast(0), C(R, MoveSpeed, "move_speed").AtLeast(0),
         C(R, TargetCount, "target_count").AtLeast(0), C(R, AttackDelay, "attack_delay").AtLeast(0), C(R, MoveType, "move_type"),
         C(R, AttackType, "attack_type"), C(R, Scale, "scale").AtLeast(0), C(R, DamageToShaman, "damage_to_shaman").AtLeast(0),
         C(R, SkillType, "skill_type"), C(R, SkillDelay, "skill_delay").AtLeast(0), C(R, DelayAfterSkill, "delay_after_skill").AtLeast(0),
         C(R, RevivalTime, "reverse_revival_time").AtLeast(0)});
    return b;
}
// Which binding this returns is decided by BaseRow in the row's traits, not by its place under
// MonsterProto. A key changed in that base's list changes for this row type too.
SAME_BINDING(MonsterPVPProto)

const RowBinding<SkillProto>& RowTraits<SkillProto>::Binding() {
    using R = SkillProto;
    // The text column is "description" here, while AnimalProto and several other tables use
    // "desc". ShakeType reads "camera_shake". The m prefix on mRangeType and mTargetCount belongs
    // to the members only and is not part of the keys.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "SkillProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "description"), C(R, Damage, "damage").AtLeast(0), C(R, Level, "level").AtLeast(0),
         C(R, SkillType, "skill_type"), C(R, GradeType, "grade"), C(R, mRangeType, "range_type"),
         C(R, TargetType, "target_type"), C(R, ApplyType, "apply_type"), C(R, mTargetCount, "target_count").AtLeast(0),
         C(R, NeedElixir, "need_elixir").AtLeast(0), C(R, DotAttackCount, "dot_attack_count").AtLeast(0), C(R, Duration, "duration").AtLeast(0),
         C(R, IconName, "icon_name"), C(R, EffectName, "effect_name"), C(R, UseType, "use_type"),
         C(R, ShakeType, "camera_shake"), C(R, CoolDown, "cool_down").AtLeast(0), C(R, PercentType, "percent_type")});
    return b;
}

const RowBinding<StatProto>& RowTraits<StatProto>::Binding() {
    using R = StatProto;
    // Level starts at 1 here, unlike the animal, monster, skill and upgrade tables, whose level
    // may be 0. A row for level 0 is therefore out of range in this table.
    static const RowBinding<R>& b = *new RowBinding<R>("StatProto", {C(R, ID, "ID"), C(R, Level, "level").AtLeast(1), C(R, Hp, "hp").AtLeast(0),
                                               C(R, BattleUpgrade, "battle_upgrade").AtLeast(0), C(R, NextExp, "next_need_exp").AtLeast(0)});
    return b;
}

// The first-clear reward is spread over three columns, its type, id and count, which only have
// meaning together. Nothing in the list links them, so each is read and checked alone.
const RowBinding<StageProto>& RowTraits<StageProto>::Binding() {
    using R = StageProto;
    // Bounds look at one column at a time. A gold_min of 50 beside a gold_max of 10 keeps both
    // lower bounds, so the order of the pair is not a rule of this binding. Stage is bounded at 0,
    // while Chapter and Level are left without a range.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "StageProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Chapter, "chapter"), C(R, Stage, "stage").AtLeast(0), C(R, Level, "level"),
         C(R, GetGoldMin, "gold_min").AtLeast(0), C(R, GetGoldMax, "gold_max").AtLeast(0), C(R, ResourceMap, "resource_map_name"),
         C(R, BackgroundMap, "background_name"), C(R, ResourceSound, "resource_sound"),
         C(R, MonsterGroupID, "monster_group"), C(R, FirstClearItemType, "first_clear_item_type"),
         C(R, FirstClearItemID, "first_clear_item_id"), C(R, FirstClearItemCount, "first_clear_item_count").AtLeast(0),
         C(R, RewardGroupID, "reward_group"), C(R, HeartConsumeCount, "heart_consume_count").AtLeast(0),
         C(R, CreateCount, "create_count").AtLeast(0), C(R, GetExp, "get_exp").AtLeast(0)});
    return b;
}
// These three row types add no columns. Their tables must carry the full set of keys of their base
// row, and a column added there is added for them as well.
SAME_BINDING(CemeteryProto)
SAME_BINDING(DesertProto)
SAME_BINDING(VolcanoProto)

const RowBinding<ReverseProto>& RowTraits<ReverseProto>::Binding() {
    using R = ReverseProto;
    // FirstClearItemCount is the only bounded column, as the rest are ids, types and the level.
    // The row points to a stage through "stage_id" and does not repeat the stage's gold, map or
    // sound columns.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ReverseProto",
        {C(R, ID, "ID"), C(R, StageID, "stage_id"), C(R, Level, "level"), C(R, MonsterGroup, "monster_group"),
         C(R, FirstClearItemType, "first_clear_item_type"), C(R, FirstClearItemID, "first_clear_item_id"),
         C(R, FirstClearItemCount, "first_clear_item_count").AtLeast(0), C(R, RewardGroupID, "reward_group")});
    return b;
}
// As with the stage variants above, the columns are those of the base row and are edited there,
// once for all.
SAME_BINDING(ReverseCemeteryProto)
SAME_BINDING(ReverseDesertProto)
SAME_BINDING(ReverseVolcanoProto)

const RowBinding<MonsterGroupProto>& RowTraits<MonsterGroupProto>::Binding() {
    using R = MonsterGroupProto;
    // One set of monster ids and one boss id serve all three difficulties; only the levels have
    // separate easy, normal and hard columns. A new difficulty therefore needs two more entries,
    // one for the monster levels and one for the boss level. MonsterCreateDelay reads
    // "monster_show_seconds".
    static const RowBinding<R>& b = *new RowBinding<R>(
        "MonsterGroupProto",
        {C(R, ID, "ID"), C(R, MonsterIDs, "monster_ids"), C(R, Easy_MonsterLevels, "monster_levels_easy").AtLeast(0),
         C(R, ClearCount, "clear_count").AtLeast(0), C(R, MonsterCreateDelay, "monster_show_seconds").AtLeast(0), C(R, BossID, "boss_id"),
         C(R, Easy_BossLevel, "boss_level_easy").AtLeast(0), C(R, Normal_MonsterLevels, "monster_levels_normal").AtLeast(0),
         C(R, Normal_BossLevel, "boss_level_normal").AtLeast(0), C(R, Hard_MonsterLevels, "monster_levels_hard").AtLeast(0),
         C(R, Hard_BossLevel, "boss_level_hard").AtLeast(0)});
    return b;
}

const RowBinding<ReverseMonsterGroupProto>& RowTraits<ReverseMonsterGroupProto>::Binding() {
    using R = ReverseMonsterGroupProto;
    // The key "boss_id" fills BossIDs here but BossID in MonsterGroupProto, so the same column
    // name goes to a differently named member. This table also has no "monster_show_seconds"
    // column, which is why it cannot reuse that list as it stands.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ReverseMonsterGroupProto",
        {C(R, ID, "ID"), C(R, MonsterIDs, "monster_ids"), C(R, Easy_MonsterLevels, "monster_levels_easy").AtLeast(0),
         C(R, ClearCount, "clear_count").AtLeast(0), C(R, BossIDs, "boss_id"), C(R, Easy_BossLevel, "boss_level_easy").AtLeast(0),
         C(R, Normal_MonsterLevels, "monster_levels_normal").AtLeast(0), C(R, Normal_BossLevel, "boss_level_normal").AtLeast(0),
         C(R, Hard_MonsterLevels, "monster_levels_hard").AtLeast(0), C(R, Hard_BossLevel, "boss_level_hard").AtLeast(0)});
    return b;
}

const RowBinding<MonsterGroupPVPProto>& RowTraits<MonsterGroupPVPProto>::Binding() {
    using R = MonsterGroupPVPProto;
    // There is a single set of levels, under the keys "monster_level" and "boss_level" without a
    // difficulty suffix. Note the singular in "monster_level", which fills MonsterLevels.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "MonsterGroupPVPProto",
        {C(R, ID, "ID"), C(R, MonsterIDs, "monster_ids"), C(R, MonsterLevels, "monster_level").AtLeast(0),
         C(R, ClearCount, "clear_count").AtLeast(0), C(R, MonsterCreateDelay, "monster_show_seconds").AtLeast(0), C(R, BossID, "boss_id"),
         C(R, BossLevel, "boss_level").AtLeast(0)});
    return b;
}

const RowBinding<StagePVPProto>& RowTraits<StagePVPProto>::Binding() {
    using R = StagePVPProto;
    // Close to the StageProto list but not equal to it: "pvp_round" is added, and the first-clear,
    // reward group, heart and experience columns are absent. That difference is why it has its own
    // list and not SAME_BINDING.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "StagePVPProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Chapter, "chapter"), C(R, Stage, "stage").AtLeast(0), C(R, Level, "level"),
         C(R, GetGoldMin, "gold_min").AtLeast(0), C(R, GetGoldMax, "gold_max").AtLeast(0), C(R, ResourceMap, "resource_map_name"),
         C(R, PvPRound, "pvp_round"), C(R, BackgroundMap, "background_name"), C(R, ResourceSound, "resource_sound"),
         C(R, MonsterGroupID, "monster_group"), C(R, CreateCount, "create_count").AtLeast(0)});
    return b;
}

const RowBinding<DailyDungeonProto>& RowTraits<DailyDungeonProto>::Binding() {
    using R = DailyDungeonProto;
    // The monsters and bosses stand in the row itself, with their ids, levels and delays, where
    // the stage tables name a "monster_group". MonsterDelays reads "monster_create_delay".
    static const RowBinding<R>& b = *new RowBinding<R>(
        "DailyDungeonProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Day, "day"), C(R, Level, "level"),
         C(R, RewardItemType, "reward_item_type"), C(R, RewardItemID, "reward_item_id"),
         C(R, RewardItemCount, "reward_item_count").AtLeast(0), C(R, HeartConsumeCount, "heart_consume_count").AtLeast(0),
         C(R, TileCount, "tile_count"), C(R, MonsterIds, "monster_ids"), C(R, MonsterLevels, "monster_levels").AtLeast(0),
         C(R, MonsterDelays, "monster_create_delay").AtLeast(0), C(R, BossIds, "boss_id"), C(R, BossLevels, "boss_level").AtLeast(0),
         C(R, ClearCount, "clear_count").AtLeast(0)});
    return b;
}

const RowBinding<InfiniteWaveProtoData>& RowTraits<InfiniteWaveProtoData>::Binding() {
    using R = InfiniteWaveProtoData;
    // The Pass members are filled from columns that begin with "pay_", such as "pay_reward_id" for
    // PassRewardID. ShamanPassProto has members of the same names but reads them from "pass_"
    // columns.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "InfiniteWaveProtoData",
        {C(R, ID, "ID"), C(R, ConditionWave, "condition_wave").AtLeast(0), C(R, NormalBundleNames, "normal_bundle_name"),
         C(R, NormalResourceNames, "normal_resource_name"), C(R, NormalRewardType, "normal_reward_type"),
         C(R, NormalRewardID, "normal_reward_id"), C(R, NormalRewardValue, "normal_reward_val").AtLeast(0),
         C(R, PassBundleNames, "pay_bundle_name"), C(R, PassResourceNames, "pay_resource_name"),
         C(R, PassRewardType, "pay_reward_type"), C(R, PassRewardID, "pay_reward_id"),
         C(R, PassRewardValue, "pay_reward_val").AtLeast(0)});
    return b;
}

// The costs and the experience gained may be 0 but not negative, so a free upgrade step is a valid
// row.
const RowBinding<UpgradeProto>& RowTraits<UpgradeProto>::Binding() {
    using R = UpgradeProto;
    static const RowBinding<R>& b = *new RowBinding<R>("UpgradeProto", {C(R, ID, "ID"), C(R, Level, "level").AtLeast(0), C(R, NeedGold, "need_gold").AtLeast(0),
                                                  C(R, NeedCardCount, "need_card_count").AtLeast(0), C(R, GetExp, "get_exp").AtLeast(0)});
    return b;
}
// The four grades differ in their rows and not in their columns. A bound tightened in their base
// row's list, such as one on "need_gold", applies to every grade at once.
SAME_BINDING(NormalUpgradeProto)
SAME_BINDING(RareUpgradeProto)
SAME_BINDING(UniqueUpgradeProto)
SAME_BINDING(LegnedUpgradeProto)

const RowBinding<SynergyProto>& RowTraits<SynergyProto>::Binding() {
    using R = SynergyProto;
    // CardIDs is filled from "animal_ids". The two buffs are numbered pairs of a type and its
    // values; the values may not be negative, so a buff that lowers something cannot be written
    // with a minus sign.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "SynergyProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, IconName, "icon"), C(R, Desc, "desc"), C(R, CardIDs, "animal_ids"),
         C(R, BuffType1, "buff_type1"), C(R, BuffValues1, "buff_value1").AtLeast(0), C(R, BuffType2, "buff_type2"),
         C(R, BuffValues2, "buff_value2").AtLeast(0)});
    return b;
}

const RowBinding<ShamanUpgradeProto>& RowTraits<ShamanUpgradeProto>::Binding() {
    using R = ShamanUpgradeProto;
    // The member BuffTancker reads "battle_buff_tanker". The quoted key has to follow the table's
    // spelling and not the member's.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ShamanUpgradeProto",
        {C(R, ID, "ID"), C(R, Level, "level").AtLeast(0), C(R, BuffHp, "hp_upgrade").AtLeast(0), C(R, BuffAttacker, "battle_buff_attacker").AtLeast(0),
         C(R, BuffTancker, "battle_buff_tanker").AtLeast(0), C(R, BuffHelper, "battle_buff_helper").AtLeast(0),
         C(R, NeedBead, "need_bead").AtLeast(0)});
    return b;
}

const RowBinding<CharacterSkinProto>& RowTraits<CharacterSkinProto>::Binding() {
    using R = CharacterSkinProto;
    // Value is held between 0 and 1, not 0 and 100 as in the percent columns of other tables, so
    // an entry of 20 is out of range here.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "CharacterSkinProto",
        {C(R, ID, "ID"), C(R, ResourcesName, "resource_name"), C(R, SkinBuffType, "skin_type"), C(R, Value, "value").Between(0, 1),
         C(R, DisPlayType, "display_type"), C(R, NoHaveDesc, "nohave_desc")});
    return b;
}

const RowBinding<StoreProto>& RowTraits<StoreProto>::Binding() {
    using R = StoreProto;
    // "payment_type" has to stay ahead of StorePriceColumn(), because the price is checked against
    // the payment already in the row. Moving it behind would judge the price by a value that is
    // not yet that of the row. The start and end times are each checked as a date-time, but not
    // against each other.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "StoreProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, ProductName, "product_name"), C(R, BundleName, "bundle_name"),
         C(R, IconName, "icon_name"), C(R, SellType, "sell_type"), C(R, PaymentType, "payment_type"),
         StorePriceColumn(), C(R, TotalGemCount, "total_gem_count").AtLeast(0), C(R, GemCount, "gem_count").AtLeast(0),
         C(R, GoldCount, "gold_count").AtLeast(0), C(R, ChestID, "chest_id"), C(R, ChestCount, "chest_count").AtLeast(0),
         C(R, CardID, "card_id"), C(R, CardCount, "card_count").AtLeast(0), C(R, HeartCount, "heart_count").AtLeast(0),
         C(R, SkinID, "skin_id"), C(R, LimitCount, "limit_count").AtLeast(0), C(R, SalePercent, "sale_percent").Between(0, 100),
         DateColumn<&R::mStartTime>("start_time", "mStartTime"), DateColumn<&R::mEndTime>("end_time", "mEndTime"),
         C(R, DisplayType, "display_type"), C(R, InAppID, "inapp_id"), C(R, ProductType, "product_type"),
         C(R, Sort, "sort"), C(R, DesignType, "design_type"), C(R, DoubleEventCount, "double_event").AtLeast(0)});
    return b;
}

const RowBinding<ChestProto>& RowTraits<ChestProto>::Binding() {
    using R = ChestProto;
    // Unique and legend cards have a percent beside their count, while normal and rare cards have
    // a count only. Each percent is limited to 0 to 100 by itself. ResourceName reads "icon_name".
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ChestProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, BundleName, "bundle_name"), C(R, ChestType, "chest_type"),
         C(R, ResourceName, "icon_name"), C(R, MinGold, "min_gold").AtLeast(0), C(R, MaxGold, "max_gold").AtLeast(0),
         C(R, GemCount, "gem_count").AtLeast(0), C(R, NormalCardCount, "normal_count").AtLeast(0), C(R, RareCardCount, "rare_count").AtLeast(0),
         C(R, UniqueCardCount, "unique_count").AtLeast(0), C(R, UniqueCardPercent, "unique_percent").Between(0, 100),
         C(R, LegendCardCount, "legend_count").AtLeast(0), C(R, LegendCardPercent, "legend_percent").Between(0, 100),
         C(R, QuestPoint, "quest_point").AtLeast(0)});
    return b;
}

const RowBinding<BellStoreProto>& RowTraits<BellStoreProto>::Binding() {
    using R = BellStoreProto;
    // Price is an ordinary bounded column here, since this table has no payment column that could
    // change how it is read. ItemType and ItemID read "reward_type" and "reward_id", but ItemCount
    // reads "item_count".
    static const RowBinding<R>& b = *new RowBinding<R>(
        "BellStoreProto", {C(R, ID, "ID"), C(R, Name, "name"), C(R, ItemType, "reward_type"), C(R, ItemID, "reward_id"),
                           C(R, ItemCount, "item_count").AtLeast(0), C(R, LimitCount, "limit_count").AtLeast(0), C(R, Price, "price").AtLeast(0)});
    return b;
}

const RowBinding<AccrueProto>& RowTraits<AccrueProto>::Binding() {
    using R = AccrueProto;
    // One row can grant several things at once, so gems, gold, hearts, a chest and a card each
    // have their own count. A count of 0 is within the bound.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "AccrueProto",
        {C(R, ID, "ID"), C(R, Condition, "condition").AtLeast(0), C(R, GemCount, "gem_count").AtLeast(0), C(R, GoldCount, "gold_count").AtLeast(0),
         C(R, ChestID, "chest_id"), C(R, ChestCount, "chest_count").AtLeast(0), C(R, CardID, "card_id"),
         C(R, CardCount, "card_count").AtLeast(0), C(R, HeartCount, "heart_count").AtLeast(0)});
    return b;
}

const RowBinding<ItemProto>& RowTraits<ItemProto>::Binding() {
    using R = ItemProto;
    // BundlePrice reads "price_bundle", with the words the other way round from "bundle_count" and
    // "bundle_name".
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ItemProto",
        {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "desc"), C(R, BundleName, "bundle_name"),
         C(R, IconName, "icon_name"), C(R, Type, "item_type"), C(R, Value, "value").AtLeast(0), C(R, Price, "price").AtLeast(0),
         C(R, BundlePrice, "price_bundle").AtLeast(0), C(R, ApplyType, "apply_type"), C(R, BundleCount, "bundle_count").AtLeast(0)});
    return b;
}

const RowBinding<RewardGroupProto>& RowTraits<RewardGroupProto>::Binding() {
    using R = RewardGroupProto;
    // "group_id" is separate from the row's own "ID", which lets several rows belong to one group.
    // Percent, minimum and maximum exist for easy and normal. Each percent is checked within its
    // own row, so no total over a group is enforced by this list.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "RewardGroupProto",
        {C(R, ID, "ID"), C(R, GroupID, "group_id"), C(R, RewardItemType, "reward_item_type"),
         C(R, RewardItemID, "reward_item_id"), C(R, Easy_RewardItemPercent, "reward_item_percent_easy").Between(0, 100),
         C(R, Easy_RewardItemMin, "reward_item_min_easy").AtLeast(0), C(R, Easy_RewardItemMax, "reward_item_max_easy").AtLeast(0),
         C(R, Normal_RewardItemPercent, "reward_item_percent_normal").Between(0, 100),
         C(R, Normal_RewardItemMin, "reward_item_min_normal").AtLeast(0), C(R, Normal_RewardItemMax, "reward_item_max_normal").AtLeast(0)});
    return b;
}

const RowBinding<DailyQuestProto>& RowTraits<DailyQuestProto>::Binding() {
    using R = DailyQuestProto;
    // Name is filled from "desc", not from a "name" column. AchievementProto reads the same key
    // into a member called Desc.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "DailyQuestProto",
        {C(R, ID, "ID"), C(R, Name, "desc"), C(R, Count, "count").AtLeast(0), C(R, RewardType, "reward_type"),
         C(R, RewardID, "reward_id"), C(R, RewardValue, "reward_val").AtLeast(0), C(R, RewardPoint, "reward_point").AtLeast(0),
         C(R, QuestType, "quest_type")});
    return b;
}

const RowBinding<GrowQuestProto>& RowTraits<GrowQuestProto>::Binding() {
    using R = GrowQuestProto;
    // Differs from the daily quest list by having "day" and lacking "reward_point", so a change to
    // the columns the two have in common must be made in both places.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "GrowQuestProto",
        {C(R, ID, "ID"), C(R, Name, "desc"), C(R, Day, "day").AtLeast(0), C(R, Count, "count").AtLeast(0), C(R, RewardType, "reward_type"),
         C(R, RewardID, "reward_id"), C(R, RewardValue, "reward_val").AtLeast(0), C(R, QuestType, "quest_type")});
    return b;
}

const RowBinding<GrowQuestSpecialProto>& RowTraits<GrowQuestSpecialProto>::Binding() {
    using R = GrowQuestSpecialProto;
    // Holds exactly two rewards, told apart by the suffixes 01 and 02. A third one would need a
    // new type, id and count entry along with its members.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "GrowQuestSpecialProto",
        {C(R, ID, "ID"), C(R, BonusDay, "bonus_day").AtLeast(0), C(R, RewardType_01, "item_type_01"),
         C(R, RewardID_01, "item_id_01"), C(R, RewardCount_01, "item_count_01").AtLeast(0), C(R, RewardType_02, "item_type_02"),
         C(R, RewardID_02, "item_id_02"), C(R, RewardCount_02, "item_count_02").AtLeast(0)});
    return b;
}

const RowBinding<AchievementProto>& RowTraits<AchievementProto>::Binding() {
    using R = AchievementProto;
    // AchievementType is filled from "quest_type", the key that the quest tables read into
    // QuestType.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "AchievementProto",
        {C(R, ID, "ID"), C(R, Desc, "desc"), C(R, Count, "count").AtLeast(0), C(R, RewardType, "reward_type"),
         C(R, RewardID, "reward_id"), C(R, RewardValue, "reward_val").AtLeast(0), C(R, AchievementType, "quest_type"),
         C(R, UnlockID, "unlock_id")});
    return b;
}

const RowBinding<DailyRewardProto>& RowTraits<DailyRewardProto>::Binding() {
    using R = DailyRewardProto;
    static const RowBinding<R>& b = *new RowBinding<R>("DailyRewardProto", {C(R, ID, "ID"), C(R, ItemType, "item_type"),
                                                      C(R, ItemID, "item_id"), C(R, Count, "count").AtLeast(0)});
    return b;
}
// Shares its base row's columns, so the special table must use the same four keys as the base.
SAME_BINDING(SpecialDailyRewardProto)

const RowBinding<ShamanPassProto>& RowTraits<ShamanPassProto>::Binding() {
    using R = ShamanPassProto;
    // Each row has a normal and a pass reward, with matching sets of bundle, resource, type, id
    // and value columns. The two sets are separate entries, so a key or bound changed in one does
    // not follow in the other.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "ShamanPassProto",
        {C(R, ID, "ID"), C(R, Desc, "desc"), C(R, Number, "number").AtLeast(0), C(R, Count, "count").AtLeast(0),
         C(R, NormalBundleNames, "normal_bundle_name"), C(R, NormalResourceNames, "normal_resource_name"),
         C(R, NormalRewardType, "normal_reward_type"), C(R, NormalRewardID, "normal_reward_id"),
         C(R, NormalRewardValue, "normal_reward_val").AtLeast(0), C(R, PassBundleNames, "pass_bundle_name"),
         C(R, PassResourceNames, "pass_resource_name"), C(R, PassRewardType, "pass_reward_type"),
         C(R, PassRewardID, "pass_reward_id"), C(R, PassRewardValue, "pass_reward_val").AtLeast(0),
         C(R, QuestType, "quest_type")});
    return b;
}

const RowBinding<HelpProto>& RowTraits<HelpProto>::Binding() {
    using R = HelpProto;
    // No column has a range, since the table holds only an id, texts and a type.
    static const RowBinding<R>& b = *new RowBinding<R>("HelpProto",
                                 {C(R, ID, "ID"), C(R, Name, "name"), C(R, Desc, "desc"), C(R, Type, "type")});
    return b;
}

const RowBinding<NoticeProto>& RowTraits<NoticeProto>::Binding() {
    using R = NoticeProto;
    // Version and description come in pairs by the prefixes "aos_" and "ios_". No bound or special
    // converter is set, so a version cell gets no check beyond what its member type brings.
    static const RowBinding<R>& b = *new RowBinding<R>(
        "NoticeProto", {C(R, ID, "ID"), C(R, AOS_Version, "aos_version"), C(R, IOS_Version, "ios_version"),
                        C(R, AOS_Desc, "aos_desc"), C(R, IOS_Desc, "ios_desc")});
    return b;
}
