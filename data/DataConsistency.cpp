/*
 * Tests a loaded TableSet for references to rows that do not exist and for lists shorter than the
 * positions or tiers they must cover. CheckConsistency builds one Checker over the set and hands
 * it, table by table, an asset name, the rows and a rule that looks at a single row. A rule
 * answers with one Finding, a column and a text, and an empty text means nothing is wrong. The
 * small helpers produce such Findings, and rules with several tests pass them to FirstOf in order
 * of precedence. The results stay in the Checker until Take returns them, so a new check must
 * stand before that last call.
 */
#include "data/DataConsistency.h"

#include <span>
#include <string>

#include "data/ConsistencyChecker.h"

namespace {

using consistency::Checker;
using consistency::Finding;
using consistency::FirstOf;

// Looks each ID up in turn and stops at the first one the table lacks, so a list with several dead
// IDs yields one Finding. An empty list passes. The table is a template parameter because only its
// Contains is needed, whatever its row type.
template <typename Map>
Finding MissingIds(std::span<const int> ids, const Map& table, const char* what, const char* column) {
    for (int id : ids)
        if (!table.Contains(id)) return {column, what + std::string(" ") + std::to_string(id) + " does not exist"};
    return {};
}

// Ids where 0 means "none".
std::vector<int> Real(std::span<const int> ids) {
    // The result is a new vector, and callers pass it straight to MissingIds as a span. That holds
    // because the temporary lives until the end of the whole call expression; a span kept longer
    // would dangle.
    std::vector<int> real;
    for (int id : ids)
        if (id != 0) real.push_back(id);
    return real;
}

// Compares sizes only: a longer list is accepted, and a count of 0 accepts even an empty one. With
// 3 monsters and 2 levels the text reads "monster_levels_easy has 2 entries for 3 monsters".
Finding ShorterThan(std::span<const int> levels, const char* column, std::size_t count, const char* countName) {
    if (levels.size() >= count) return {};
    return {column, std::string(column) + " has " + std::to_string(levels.size()) + " entries for " +
                        std::to_string(count) + " " + countName};
}

// A synergy row's "desc" holds one text per buff, the second only with a second buff.
Finding FewerBuffTexts(const SynergyProto& row) {
    // A row whose second buff is None needs one text; with another second buff, a single text is
    // reported as "1 texts for 2 buffs".
    const std::size_t buffs = row.BuffType2 == SynergyBuffType::None ? 1 : 2;
    if (row.Desc.size() >= buffs) return {};
    return {"desc", "desc has " + std::to_string(row.Desc.size()) + " texts for " + std::to_string(buffs) + " buffs"};
}

// The same size test as ShorterThan, but for a list of whatever element type, since only size() is
// used and ShorterThan takes spans of int.
template <typename List>
Finding FewerTiers(const List& list, const char* column, std::size_t tiers) {
    if (list.size() >= tiers) return {};
    return {column, std::string(column) + " has " + std::to_string(list.size()) + " entries for " +
                        std::to_string(tiers) + " synergy tiers"};
}

}  // namespace

std::vector<LoadOutcome> CheckConsistency(const TableSet& s) {
    Checker check(s);
    // Both tier counts come from the lengths of settings lists, so adding a tier there lengthens
    // what the skill, animal and synergy rows must supply. If such a list is empty the count is 0
    // and the length tests against it pass.
    const std::size_t tiers = s.GameSettings.UpgradeConditionLevel.size();
    const std::size_t synergyTiers = s.GameSettings.SynergyLevelConditions.size();

    // ---- stages and waves ----
    auto stageRule = [&](const StageProto& row) {
        // Stops at the first group that is not a stage group. An ID found among the PVP groups
        // gets its own wording, because the group does exist there and the mistake is the kind of
        // wave, not a missing row.
        Finding waves;
        for (int group : row.MonsterGroupID) {
            if (s.MonsterGroups.Contains(group)) continue;
            waves = {"monster_group", s.PVP_MonsterGroups.Contains(group)
                                          ? "monster group " + std::to_string(group) + " is a versus wave, not a stage's"
                                          : "monster group " + std::to_string(group) + " does not exist"};
            break;
        }
        // The arguments are all evaluated before FirstOf runs, so an earlier Finding does not
        // spare the later lookups. The rule must therefore be able to run each test on a row that
        // already failed another.
        return FirstOf(waves,
                       check.Reward(row.FirstClearItemType, row.FirstClearItemID, "first_clear_item_id"),
                       check.RewardGroup(row.RewardGroupID, "reward_group"));
    };
    // One rule serves the three tables because their rows can be read as StageProto; only the
    // asset name given to the Checker differs.
    check.Each("stage_cemetery", s.Cemeteries, stageRule);
    check.Each("stage_desert", s.Deserts, stageRule);
    check.Each("stage_volcano", s.Volcanoes, stageRule);
    check.StageNumbers();

    auto reverseRule = [&](const ReverseProto& row) {
        // The lookup goes to the merged stage table, not to that of one region. Finding the ID is
        // not enough: if the reverse row and stage 7 differ in Level, the reference is reported
        // just like a missing stage. The null test must come first, as the level is read through
        // the pointer.
        const StageProto* stage = s.mStages.Find(row.StageID);
        Finding stageFinding;
        if (!stage || stage->Level != row.Level)
            stageFinding = {"stage_id", "stage " + std::to_string(row.StageID) + " of the same level does not exist"};
        return FirstOf(stageFinding,
                       s.ReverseMonsterGroups.Contains(row.MonsterGroup)
                           ? Finding{}
                           : Finding{"monster_group", "reverse monster group " + std::to_string(row.MonsterGroup) +
                                                          " does not exist"},
                       check.Reward(row.FirstClearItemType, row.FirstClearItemID, "first_clear_item_id"),
                       check.RewardGroup(row.RewardGroupID, "reward_group"));
    };
    check.Each("reverse_cemetery", s.ReverseCemeteries, reverseRule);
    check.Each("reverse_desert", s.ReverseDeserts, reverseRule);
    check.Each("reverse_volcano", s.ReverseVolcanoes, reverseRule);

    check.Each("monstergroup", s.MonsterGroups, [&](const MonsterGroupProto& row) {
        // The number of monsters is the yardstick for the three level lists, which run parallel to
        // the IDs: the level at position i belongs to the monster at position i.
        const std::size_t n = row.MonsterIDs.size();
        return FirstOf(MissingIds(row.MonsterIDs, s.Monsters, "monster", "monster_ids"),
                       MissingIds(Real(std::span<const int>(&row.BossID, 1)), s.Monsters, "boss", "boss_id"),
                       ShorterThan(row.Easy_MonsterLevels, "monster_levels_easy", n, "monsters"),
                       ShorterThan(row.Normal_MonsterLevels, "monster_levels_normal", n, "monsters"),
                       ShorterThan(row.Hard_MonsterLevels, "monster_levels_hard", n, "monsters"));
    });
    check.Each("monstergroup_reverse", s.ReverseMonsterGroups, [&](const ReverseMonsterGroupProto& row) {
        // The boss count includes the zeros that Real drops from the lookup, because levels go by
        // position. Boss IDs 12, 0, 15 need three boss levels although only two IDs are looked up.
        const std::size_t n = row.MonsterIDs.size(), bosses = row.BossIDs.size();
        return FirstOf(MissingIds(row.MonsterIDs, s.Monsters, "monster", "monster_ids"),
                       MissingIds(Real(row.BossIDs), s.Monsters, "boss", "boss_id"),
                       ShorterThan(row.Easy_MonsterLevels, "monster_levels_easy", n, "monsters"),
                       ShorterThan(row.Normal_MonsterLevels, "monster_levels_normal", n, "monsters"),
                       ShorterThan(row.Hard_MonsterLevels, "monster_levels_hard", n, "monsters"),
                       ShorterThan(row.Easy_BossLevel, "boss_level_easy", bosses, "bosses"),
                       ShorterThan(row.Normal_BossLevel, "boss_level_normal", bosses, "bosses"),
                       ShorterThan(row.Hard_BossLevel, "boss_level_hard", bosses, "bosses"));
    });
    // Versus waves draw on their own monster table, so an ID that exists only in Monsters counts
    // as missing here. There is one level list instead of one per difficulty.
    check.Each("monstergroup_pvp", s.PVP_MonsterGroups, [&](const MonsterGroupPVPProto& row) {
        return FirstOf(MissingIds(row.MonsterIDs, s.PVP_Monsters, "PVP monster", "monster_ids"),
                       MissingIds(Real(std::span<const int>(&row.BossID, 1)), s.PVP_Monsters, "boss", "boss_id"),
                       ShorterThan(row.MonsterLevels, "monster_level", row.MonsterIDs.size(), "monsters"));
    });
    check.Each("stage_pvp", s.PVP_Stages, [&](const StagePVPProto& row) {
        return MissingIds(row.MonsterGroupID, s.PVP_MonsterGroups, "PVP monster group", "monster_group");
    });
    check.Each("dailydungeon", s.DailyDungeons, [&](const DailyDungeonProto& row) {
        return FirstOf(MissingIds(row.MonsterIds, s.Monsters, "monster", "monster_ids"),
                       MissingIds(Real(row.BossIds), s.Monsters, "boss", "boss_id"),
                       ShorterThan(row.MonsterLevels, "monster_levels", row.MonsterIds.size(), "monsters"),
                       ShorterThan(row.BossLevels, "boss_level", row.BossIds.size(), "bosses"),
                       check.Reward(row.RewardItemType, row.RewardItemID, "reward_item_id"));
    });

    // ---- units, skills, synergies ----
    check.Each("skill", s.Skills, [&](const SkillProto& row) {
        // The shapes are stored as plain integers, so a number outside the enum is caught here.
        // The first bad one ends the rule before the length tests are made.
        for (int shape : row.mRangeType)
            if (!engine::EnumFromInt<SkillRangeType>(shape))
                return Finding{"range_type", "range_type " + std::to_string(shape) + " is not a range shape"};
        return FirstOf(ShorterThan(row.mRangeType, "range_type", tiers, "upgrade tiers"),
                       ShorterThan(row.mTargetCount, "target_count", tiers, "upgrade tiers"));
    });
    check.Each("animal", s.Animals, [&](const AnimalProto& row) {
        // A leading 0 marks an animal without a skill and skips the whole row, later entries
        // included. An empty list is not such a mark: it goes on to the length test and is
        // reported when there is at least one upgrade tier.
        if (!row.SkillID.empty() && row.SkillID.front() == 0) return Finding{};
        return FirstOf(ShorterThan(row.SkillID, "skill_id", tiers, "upgrade tiers"),
                       MissingIds(row.SkillID, s.Skills, "skill", "skill_id"));
    });
    check.Each("synergy", s.Synergies, [&](const SynergyProto& row) {
        Finding members;
        // The assignment inside the condition keeps the Finding of the member just tested. The
        // loop ends at the first one with a text; if all members are sound, the last assignment
        // leaves an empty Finding.
        for (int id : row.CardIDs)
            if (!(members = check.Animal(id, "animal_ids")).text.empty()) break;
        // Values for the second buff are required only when there is one, so a row with None may
        // leave that list short or empty.
        return FirstOf(members, FewerBuffTexts(row),
                       FewerTiers(row.BuffValues1, "buff_value1", synergyTiers),
                       row.BuffType2 == SynergyBuffType::None ? Finding{}
                                                              : FewerTiers(row.BuffValues2, "buff_value2", synergyTiers));
    });
    check.UpgradeLevels();
    check.StatLevels();
    check.Skins();
    // Shaman upgrade steps are looked up by ID as the level they describe.
    int expectedStep = 1;
    // The counter moves on at each row, wrong or not. IDs 1, 2, 4, 5 therefore give a Finding for
    // 4, where 3 was expected, and another for 5. The rule carries state between rows and depends
    // on being called once per row in file order.
    check.Each("shaman_upgrade", s.ShamanUpgrades, [&](const ShamanUpgradeProto& row) {
        return row.ID == expectedStep++ ? Finding{} : Finding{"ID", "IDs must run 1, 2, 3, ... in file order"};
    });

    // ---- what the player is sold and given ----
    check.Each("store", s.Stores, [&](const StoreProto& row) {
        // An ID of 0 means the entry does not contain that kind of item. The test is made here,
        // before Reward is asked, and the item type is fixed by the column because the row has a
        // separate ID for each kind.
        return FirstOf(row.ChestID == 0 ? Finding{} : check.Reward(RewardItemType::Chest, row.ChestID, "chest_id"),
                       row.CardID == 0 ? Finding{} : check.Reward(RewardItemType::Card, row.CardID, "card_id"),
                       row.SkinID == 0 ? Finding{} : check.Reward(RewardItemType::Skin, row.SkinID, "skin_id"));
    });
    check.Each("accrue", s.Accrues, [&](const AccrueProto& row) {
        return FirstOf(row.ChestID == 0 ? Finding{} : check.Reward(RewardItemType::Chest, row.ChestID, "chest_id"),
                       row.CardID == 0 ? Finding{} : check.Reward(RewardItemType::Card, row.CardID, "card_id"));
    });
    check.Each("rewardgroup", s.RewardGroups, [&](const RewardGroupProto& row) {
        return check.Reward(row.RewardItemType, row.RewardItemID, "reward_item_id");
    });
    check.Each("bell_store", s.BellStores,
               [&](const BellStoreProto& row) { return check.Reward(row.ItemType, row.ItemID, "reward_id"); });
    // Shared by the two reward calendars, whose rows both convert to DailyRewardProto.
    auto calendarRule = [&](const DailyRewardProto& row) { return check.Reward(row.ItemType, row.ItemID, "item_id"); };
    check.Each("dailyreward", s.DailyRewards, calendarRule);
    check.Each("special_dailyreward", s.SpecialDailyRewards, calendarRule);
    check.Each("dailyquest", s.DailyQuests,
               [&](const DailyQuestProto& row) { return check.Reward(row.RewardType, row.RewardID, "reward_id"); });
    check.Each("growth_quest", s.GrowQuests, [&](const GrowQuestProto& row) {
        // A deck quest's count is the card it asks for.
        return FirstOf(row.QuestType == GrowQuestType::UseCardInDeck ? check.Reward(RewardItemType::Card, row.Count, "count")
                                                                     : Finding{},
                       check.Reward(row.RewardType, row.RewardID, "reward_id"));
    });
    check.Each("growth_quest_special", s.GrowQuestSpeicals, [&](const GrowQuestSpecialProto& row) {
        return FirstOf(check.Reward(row.RewardType_01, row.RewardID_01, "item_id_01"),
                       check.Reward(row.RewardType_02, row.RewardID_02, "item_id_02"));
    });
    check.Each("achievement", s.Achievements,
               [&](const AchievementProto& row) { return check.Reward(row.RewardType, row.RewardID, "reward_id"); });
    check.Each("shamanpass", s.ShamanPasses, [&](const ShamanPassProto& row) {
        return FirstOf(check.Reward(row.NormalRewardType, row.NormalRewardID, "normal_reward_id"),
                       check.Reward(row.PassRewardType, row.PassRewardID, "pass_reward_id"));
    });
    // The endless-wave window pages its milestones in steps of ten waves, 10 to 100.
    check.Each("infinitewave", s.InfiniteWaves, [&](const InfiniteWaveProtoData& row) {
        // The lower bound matters besides the remainder: 0 is a multiple of ten but lies on no
        // page. 100 passes, 110 fails on the range and 35 on its remainder of 5.
        const bool onAPage = row.ConditionWave >= 10 && row.ConditionWave <= 100 && row.ConditionWave % 10 == 0;
        return FirstOf(onAPage ? Finding{}
                               : Finding{"condition_wave", "condition_wave " + std::to_string(row.ConditionWave) +
                                                               " is on no page (10, 20 ... 100)"},
                       check.Reward(row.NormalRewardType, row.NormalRewardID, "normal_reward_id"),
                       check.Reward(row.PassRewardType, row.PassRewardID, "pay_reward_id"));
    });
    return check.Take();
}
