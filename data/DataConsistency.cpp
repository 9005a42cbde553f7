#include "data/DataConsistency.h"

#include <string>

namespace {

class Checker {
public:
    explicit Checker(const TableSet& set) : mSet(set) {}

    // Calls rule(row) for every row of the asset's table; a non-empty answer is a problem.
    template <typename Row, typename Rule>
    void Each(const char* asset, const Table<Row>& table, Rule&& rule) {
        auto lines = mSet.RowLines.find(asset);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& [id, row] = table.EntryAt(i);
            std::string problem = rule(row);
            if (problem.empty()) continue;
            int line = lines != mSet.RowLines.end() && i < lines->second.size() ? lines->second[i] : 0;
            mProblems.push_back(LoadOutcome::Failure(asset, line, "row " + std::to_string(id) + ": " + problem));
        }
    }
    std::vector<LoadOutcome> Take() { return std::move(mProblems); }

private:
    const TableSet& mSet;
    std::vector<LoadOutcome> mProblems;
};

template <typename Map>
std::string MissingIds(const std::vector<int>& ids, const Map& table, const char* what) {
    for (int id : ids)
        if (!table.Contains(id)) return what + std::string(" ") + std::to_string(id) + " does not exist";
    return {};
}

std::string ShorterThan(const std::vector<int>& levels, const char* levelsName, std::size_t count,
                        const char* countName) {
    if (levels.size() >= count) return {};
    return std::string(levelsName) + " has " + std::to_string(levels.size()) + " entries for " +
           std::to_string(count) + " " + countName;
}

template <typename... Texts>
std::string FirstOf(Texts&&... texts) {
    std::string found;
    ((found.empty() ? (void)(found = texts) : (void)0), ...);
    return found;
}

}  // namespace

std::vector<LoadOutcome> CheckConsistency(const TableSet& s) {
    Checker check(s);
    const std::size_t tiers = s.GameSettings.UpgradeConditionLevel.size();

    auto stageRule = [&](const StageProto& row) {
        for (int group : row.MonsterGroupID)
            if (!s.MonsterGroups.Contains(group) && !s.PVP_MonsterGroups.Contains(group))
                return "monster group " + std::to_string(group) + " does not exist";
        return std::string();
    };
    check.Each("stage_cemetery", s.Cemeteries, stageRule);
    check.Each("stage_desert", s.Deserts, stageRule);
    check.Each("stage_volcano", s.Volcanoes, stageRule);

    auto reverseRule = [&](const ReverseProto& row) {
        const StageProto* stage = s.mStages.Find(row.StageID);
        if (!stage || stage->Level != row.Level)
            return "stage " + std::to_string(row.StageID) + " of the same level does not exist";
        if (!s.ReverseMonsterGroups.Contains(row.MonsterGroup))
            return "reverse monster group " + std::to_string(row.MonsterGroup) + " does not exist";
        return std::string();
    };
    check.Each("reverse_cemetery", s.ReverseCemeteries, reverseRule);
    check.Each("reverse_desert", s.ReverseDeserts, reverseRule);
    check.Each("reverse_volcano", s.ReverseVolcanoes, reverseRule);

    check.Each("monstergroup", s.MonsterGroups, [&](const MonsterGroupProto& row) {
        const std::size_t n = row.MonsterIDs.size();
        return FirstOf(MissingIds(row.MonsterIDs, s.Monsters, "monster"),
                       row.BossID == 0 || s.Monsters.Contains(row.BossID)
                           ? std::string()
                           : "boss " + std::to_string(row.BossID) + " does not exist",
                       ShorterThan(row.Easy_MonsterLevels, "monster_levels_easy", n, "monsters"),
                       ShorterThan(row.Normal_MonsterLevels, "monster_levels_normal", n, "monsters"),
                       ShorterThan(row.Hard_MonsterLevels, "monster_levels_hard", n, "monsters"));
    });
    check.Each("monstergroup_reverse", s.ReverseMonsterGroups, [&](const ReverseMonsterGroupProto& row) {
        const std::size_t n = row.MonsterIDs.size(), bosses = row.BossIDs.size();
        std::vector<int> realBosses;
        for (int id : row.BossIDs)
            if (id != 0) realBosses.push_back(id);
        return FirstOf(MissingIds(row.MonsterIDs, s.Monsters, "monster"), MissingIds(realBosses, s.Monsters, "boss"),
                       ShorterThan(row.Easy_MonsterLevels, "monster_levels_easy", n, "monsters"),
                       ShorterThan(row.Normal_MonsterLevels, "monster_levels_normal", n, "monsters"),
                       ShorterThan(row.Hard_MonsterLevels, "monster_levels_hard", n, "monsters"),
                       ShorterThan(row.Easy_BossLevel, "boss_level_easy", bosses, "bosses"),
                       ShorterThan(row.Normal_BossLevel, "boss_level_normal", bosses, "bosses"),
                       ShorterThan(row.Hard_BossLevel, "boss_level_hard", bosses, "bosses"));
    });
    check.Each("monstergroup_pvp", s.PVP_MonsterGroups, [&](const MonsterGroupPVPProto& row) {
        return FirstOf(MissingIds(row.MonsterIDs, s.PVP_Monsters, "PVP monster"),
                       row.BossID == 0 || s.PVP_Monsters.Contains(row.BossID)
                           ? std::string()
                           : "boss " + std::to_string(row.BossID) + " does not exist",
                       ShorterThan(row.MonsterLevels, "monster_level", row.MonsterIDs.size(), "monsters"));
    });
    check.Each("stage_pvp", s.PVP_Stages, [&](const StagePVPProto& row) {
        return MissingIds(row.MonsterGroupID, s.PVP_MonsterGroups, "PVP monster group");
    });
    check.Each("dailydungeon", s.DailyDungeons, [&](const DailyDungeonProto& row) {
        return FirstOf(MissingIds(row.MonsterIds, s.Monsters, "monster"),
                       ShorterThan(row.MonsterLevels, "monster_levels", row.MonsterIds.size(), "monsters"),
                       ShorterThan(row.BossLevels, "boss_level", row.BossIds.size(), "bosses"));
    });
    check.Each("skill", s.Skills, [&](const SkillProto& row) {
        for (int shape : row.mRangeType)
            if (!engine::EnumFromInt<SkillRangeType>(shape))
                return "range_type " + std::to_string(shape) + " is not a range shape";
        return FirstOf(ShorterThan(row.mRangeType, "range_type", tiers, "upgrade tiers"),
                       ShorterThan(row.mTargetCount, "target_count", tiers, "upgrade tiers"));
    });
    check.Each("animal", s.Animals, [&](const AnimalProto& row) {
        if (!row.SkillID.empty() && row.SkillID.front() == 0) return std::string();
        return ShorterThan(row.SkillID, "skill_id", tiers, "upgrade tiers");
    });
    // Shaman upgrade steps are looked up by ID as the level they describe.
    int expectedStep = 1;
    check.Each("shaman_upgrade", s.ShamanUpgrades, [&](const ShamanUpgradeProto& row) {
        return row.ID == expectedStep++ ? std::string() : "IDs must run 1, 2, 3, ... in file order";
    });
    return check.Take();
}
