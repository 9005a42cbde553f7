#include "data/DataConsistency.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

class DataConsistency : public QuietLog {};

std::vector<std::string> ProblemsAfter(const std::string& asset, const std::string& from, const std::string& to) {
    DataAssets assets = MinimalAssets();
    std::string& text = assets.at(asset);
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    TableSet set;
    LoadOutcome o = BuildTableSet(assets, set);
    EXPECT_TRUE(o.ok) << o.Describe();
    std::vector<std::string> problems;
    for (const LoadOutcome& p : CheckConsistency(set)) problems.push_back(p.Describe());
    return problems;
}

TEST_F(DataConsistency, TheFixtureSetIsConsistent) { EXPECT_TRUE(ProblemsAfter("help", "1", "1").empty()); }

TEST_F(DataConsistency, BrokenReferencesAndShortListsAreReported) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* problem;
    } cases[] = {
        {"reverse_volcano", "3,3005,2,", "3,3005,1,", "reverse_volcano line 2: row 3: stage 3005 of the same level does not exist"},
        {"monstergroup", "1,101/102,1/2,", "1,101/108,1/2,", "monstergroup line 2: row 1: monster 108 does not exist"},
        {"monstergroup", "4/6", "4", "monstergroup line 2: row 1: monster_levels_normal has 1 entries for 2 monsters"},
        {"skill", "0/1/2", "0/1/11", "skill line 2: row 2001: range_type 11 is not a range shape"},
        {"animal", "101/102/103", "101/102", "animal line 2: row 1001: skill_id has 2 entries for 3 upgrade tiers"},
        {"shaman_upgrade", "\n2,", "\n3,", "shaman_upgrade line 3: row 3: IDs must run 1, 2, 3, ... in file order"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProblemsAfter(c.asset, c.from, c.to), std::vector<std::string>{c.problem}) << c.asset;
}

}  // namespace
