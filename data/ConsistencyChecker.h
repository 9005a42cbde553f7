// The tools of the cross-table check: a rule per row that names the column at fault, the rules
// every reward shares (a card, chest or skin that must exist and be shown), and the checks of whole
// tables (stage numbering, upgrade and account levels, the skins the game looks for).
#pragma once
#include <set>
#include <string>
#include <vector>

#include "data/LoadOutcome.h"
#include "data/TableSet.h"

namespace consistency {

// A broken rule of one row: the column and what is wrong; an empty text is no finding.
struct Finding {
    std::string column;
    std::string text;
};

template <typename... Findings>
Finding FirstOf(Findings&&... findings) {
    Finding found;
    ((found.text.empty() ? (void)(found = findings) : (void)0), ...);
    return found;
}

class Checker {
public:
    explicit Checker(const TableSet& set);

    // Calls rule(row) for every row of the asset's table; a finding becomes a problem at the
    // row's line and the finding's column.
    template <typename Row, typename Rule>
    void Each(const char* asset, const Table<Row>& table, Rule&& rule) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& [id, row] = table.EntryAt(i);
            Finding finding = rule(row);
            if (!finding.text.empty())
                Add(asset, LineOf(asset, i), finding.column, "row " + std::to_string(id) + ": " + finding.text);
        }
    }

    // A reward of that type and id: a card (a shown animal or a skill card), a chest or a shown
    // skin must exist; the other types name no row.
    Finding Reward(RewardItemType type, int id, const char* column) const;
    // A reward group the rows of "rewardgroup" hold; 0 is none.
    Finding RewardGroup(int groupId, const char* column) const;
    // A shown animal.
    Finding Animal(int id, const char* column) const;

    // Stage numbers run 1..n per difficulty over the three stage tables.
    void StageNumbers();
    // Every card level from 2 to CardMaxLevel has its upgrade row in each grade's table.
    void UpgradeLevels();
    // Account levels run from 1 without a gap.
    void StatLevels();
    // Skin 1 (every player's first) and a skin with the upgrade gold discount are shown.
    void Skins();

    std::vector<LoadOutcome> Take() { return std::move(mProblems); }

private:
    int LineOf(const std::string& asset, std::size_t index) const;
    bool Hidden(const char* asset, int id) const;
    void Add(std::string asset, int line, std::string column, std::string text);
    template <typename Row>
    void LevelsFrom(const char* asset, const Table<Row>& table, int first, int last, const char* what);

    const TableSet& mSet;
    std::set<int> mRewardGroups;
    std::vector<LoadOutcome> mProblems;
};

}  // namespace consistency
