/*
 * Checks one loaded table set and gathers what is wrong as a list of problems. The single-row
 * rules are const and only return a finding, which Each turns into a problem, while the
 * whole-table checks add theirs directly. Both go through Add, so problems stay in the order the
 * checks ran until Take moves them out.
 */
#include "data/ConsistencyChecker.h"

#include <algorithm>
#include <map>

namespace consistency {

// The set is held by reference and must outlive the checker. Group ids are gathered once here
// because RewardGroup looks them up by GroupID, not by the table's own key.
Checker::Checker(const TableSet& set) : mSet(set) {
    for (const auto& [id, row] : set.RewardGroups) mRewardGroups.insert(row.GroupID);
}

// The index is the row's position in the table, as EntryAt counts it. A position without a
// recorded line gives 0.
int Checker::LineOf(const std::string& asset, std::size_t index) const {
    const std::span<const int> lines = mSet.RowLines.Of(asset);
    return index < lines.size() ? lines[index] : 0;
}

bool Checker::Hidden(const char* asset, int id) const {
    const std::span<const int> hidden = mSet.HiddenIds.Of(asset);
    return std::find(hidden.begin(), hidden.end(), id) != hidden.end();
}

void Checker::Add(std::string asset, int line, std::string column, std::string text) {
    mProblems.push_back(LoadOutcome::Failure(std::move(asset), line, std::move(text), {}, std::move(column)));
}

// A hidden animal is as much a finding as an absent one; the hidden list only chooses the wording.
Finding Checker::Animal(int id, const char* column) const {
    if (mSet.Animals.Contains(id)) return {};
    if (Hidden("animal", id)) return {column, "names hidden animal " + std::to_string(id)};
    return {column, "animal " + std::to_string(id) + " does not exist"};
}

Finding Checker::Reward(RewardItemType type, int id, const char* column) const {
    const std::string number = std::to_string(id);
    switch (type) {
        // Animals and skills share the card ids, so either table can satisfy the rule. A skill
        // whose UseType is not Card does not count and is reported as a missing card.
        case RewardItemType::Card: {
            if (mSet.Animals.Contains(id)) return {};
            const SkillProto* skill = mSet.Skills.Find(id);
            if (skill && skill->UseType == SkillUseType::Card) return {};
            if (Hidden("animal", id)) return {column, "names hidden animal " + number};
            return {column, "card " + number + " does not exist"};
        }
        case RewardItemType::Chest:
            return mSet.Chests.Contains(id) ? Finding{} : Finding{column, "chest " + number + " does not exist"};
        case RewardItemType::Skin:
            if (mSet.CharacterSkins.Contains(id)) return {};
            if (Hidden("character_skin", id)) return {column, "names hidden skin " + number};
            return {column, "skin " + number + " does not exist"};
        default: return {};
    }
}

Finding Checker::RewardGroup(int groupId, const char* column) const {
    if (groupId == 0 || mRewardGroups.count(groupId)) return {};
    return {column, "reward group " + std::to_string(groupId) + " does not exist"};
}

// The n rows of a level, taken over the three tables together, must hold 1 to n once each. With
// the numbers 1, 2, 2, 5, n is 4: the second 2 is reported as a duplicate and 5 as out of range,
// and both messages name 3, the smallest unused number, as missing.
void Checker::StageNumbers() {
    struct Placed {
        const char* asset;
        int line;
        int id;
        int number;
    };
    // The gather order decides which of two equal numbers is blamed: the later row, with the
    // earlier one named as its owner.
    std::map<int, std::vector<Placed>> byLevel;  // in merge order within a level
    auto gather = [&](const char* asset, const auto& table) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& [id, row] = table.EntryAt(i);
            byLevel[static_cast<int>(row.Level)].push_back({asset, LineOf(asset, i), id, row.Stage});
        }
    };
    gather("stage_cemetery", mSet.Cemeteries);
    gather("stage_desert", mSet.Deserts);
    gather("stage_volcano", mSet.Volcanoes);
    for (const auto& [level, rows] : byLevel) {
        const int n = static_cast<int>(rows.size());
        std::string levelName(engine::EnumName(static_cast<StageLevel>(level)));
        if (levelName.empty()) levelName = std::to_string(level);
        std::map<int, int> owner;  // number -> the first row holding it
        for (const Placed& row : rows)
            if (row.number >= 1 && row.number <= n) owner.emplace(row.number, row.id);
        // This ends at n + 1 at the latest, since owner holds no number above n. Any row reported
        // below leaves a number within 1 to n unused.
        int unused = 1;
        while (owner.count(unused)) ++unused;
        std::set<int> seen;
        for (const Placed& row : rows) {
            const std::string head = "row " + std::to_string(row.id) + ": stage number " + std::to_string(row.number) +
                                     " of level " + levelName;
            if (row.number < 1 || row.number > n)
                Add(row.asset, row.line, "stage",
                    head + " is outside 1 to " + std::to_string(n) + "; stage number " + std::to_string(unused) +
                        " is missing");
            else if (!seen.insert(row.number).second)
                Add(row.asset, row.line, "stage",
                    head + " is also row " + std::to_string(owner.at(row.number)) + "'s; stage number " +
                        std::to_string(unused) + " is missing");
        }
    }
}

template <typename Row>
void Checker::LevelsFrom(const char* asset, const Table<Row>& table, int first, int last, const char* what) {
    std::set<int> levels;
    for (const auto& [id, row] : table) levels.insert(row.Level);
    for (int level = first; level <= last; ++level) {
        if (levels.count(level)) continue;
        // Named at the row that follows the gap, where the missing one belongs.
        int line = 0;
        for (std::size_t i = 0; i < table.size() && !line; ++i)
            if (table.EntryAt(i).second.Level > level) line = LineOf(asset, i);
        Add(asset, line, "level",
            "no row of " + std::string(what) + " " + std::to_string(level) + " (" + std::to_string(first) + " to " +
                std::to_string(last) + " each need one)");
    }
}

void Checker::UpgradeLevels() {
    const int top = mSet.GameSettings.CardMaxLevel;
    LevelsFrom("upgrade_normal", mSet.NormalUpgrades, 2, top, "card level");
    LevelsFrom("upgrade_rare", mSet.RareUpgrades, 2, top, "card level");
    LevelsFrom("upgrade_unique", mSet.UniqueUpgrades, 2, top, "card level");
    LevelsFrom("upgrade_legend", mSet.LegendUpgrades, 2, top, "card level");
}

// The upper end comes from the table itself, so only gaps below its highest level are found, and
// an empty table gives no problem.
void Checker::StatLevels() {
    int top = 0;
    for (const auto& [level, row] : mSet.Stats) top = std::max(top, row.Level);
    LevelsFrom("stat", mSet.Stats, 1, top, "account level");
}

void Checker::Skins() {
    if (!mSet.CharacterSkins.Contains(1))
        Add("character_skin", 0, "ID",
            Hidden("character_skin", 1) ? "skin 1, every player's first skin, is hidden"
                                        : "there is no skin 1, every player's first skin");
    bool discount = false;
    for (const auto& [id, row] : mSet.CharacterSkins)
        discount = discount || row.SkinBuffType == SkinBuffType::UpgradeGoldDecrease;
    if (!discount)
        Add("character_skin", 0, "skin_type", "no shown skin has the upgrade gold discount (skin_type 6)");
}

}  // namespace consistency
