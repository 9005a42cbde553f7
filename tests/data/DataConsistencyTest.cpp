// The cross-table check of `brackmoor --check-data` on the shipped sample data: the data passes,
// and each broken reference (one edit of one line) fails it naming asset, line, column and the
// missing id.
#include "data/DataConsistency.h"

#include <gtest/gtest.h>

#include <sstream>

#include "DataTestSupport.h"
#include "data/CheckData.h"

namespace {

// Built from a source path fixed at compile time, so the tests find the data whatever directory
// they run in.
std::filesystem::path SampleFolder() { return std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas"; }

// Holds one loaded copy of the sample tables, keyed by asset name with each table as text. The
// tests go through CheckAfter, which edits a private copy and runs the whole check on it, so their
// order does not matter.
class DataConsistency : public QuietLog {
protected:
    // Runs once before the first test of the suite, so the files are read from disk a single time.
    static void SetUpTestSuite() {
        DataAssets assets;
        ASSERT_TRUE(DataManager::LoadDataAssets(SampleFolder(), assets).ok);
        sSample = new DataAssets(std::move(assets));
    }
    // Static members outlive the fixture objects, so the sample is freed here, after the last
    // test.
    static void TearDownTestSuite() {
        delete sSample;
        sSample = nullptr;
    }
    // The check's exit code and output over the sample with one edit (none when `from` is empty).
    static int CheckAfter(const std::string& asset, const std::string& from, const std::string& to, std::string& output) {
        // A copy, so that one case's edit cannot leak into the next.
        DataAssets assets = *sSample;
        // An empty search text would match at position 0, so it stands for no edit, and the asset
        // name is then not looked at.
        if (!from.empty()) {
            std::string& text = assets.at(asset);
            // The text to replace must occur exactly once, or the edit could land in another row
            // than the expected message names. When it is missing, at + 1 wraps from npos to 0 and
            // the second search finds nothing either, so just the first expectation fails.
            std::size_t at = text.find(from);
            // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
            // returns void.
            EXPECT_NE(at, std::string::npos) << asset << ": " << from;
            EXPECT_EQ(text.find(from, at + 1), std::string::npos) << asset << ": the edit is not one place: " << from;
            // Guarded because replace throws when the position is past the end of the text.
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        // The check prints to a stream handed to it, which lets the test compare its output word
        // for word.
        std::ostringstream out;
        int code = CheckDataAssets(assets, out);
        output = out.str();
        return code;
    }
    // Static because the suite's set-up and tear-down are static and run without a fixture object.
    static inline DataAssets* sSample = nullptr;
};

// Besides exit code 0, this pins the end of the output, the reverse_volcano count of 150 followed
// by ok, and requires that no warning was printed. Changing the sample data may call for a change
// here.
TEST_F(DataConsistency, TheShippedSampleDataPasses) {
    std::string output;
    EXPECT_EQ(CheckAfter("", "", "", output), 0) << output;
    EXPECT_TRUE(output.ends_with("reverse_volcano 150\nok\n")) << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
}

// To add a case, choose an edit that breaks a single rule: the whole output is compared, so a
// second complaint would fail the case.
TEST_F(DataConsistency, EachBrokenReferenceFailsNamingAssetLineColumnAndTheMissingId) {
    struct Case {
        const char* what;
        const char* asset;
        // Many of these start with a line feed to tie the match to the start of a row: "\n3,30,"
        // finds the row with ID 3 and cannot match inside a row such as 13,30.
        const char* from;
        // Some edits change more than the id. The daily quest chest goes from 2,0 to 4,199, since
        // the reward type has to become 4 for 199 to be looked up as a chest.
        const char* to;
        const char* problem;  // the line the check prints, without "failed: "
    } cases[] = {
        {"an animal's skill", "animal", "5111/5112/5113", "5111/5112/5999",
         "animal line 2 column skill_id: row 1000001: skill 5999 does not exist"},
        {"a first-clear card", "stage_cemetery", "\n1002,330001,1,2,0,30,60,Stage_Cemetery,Cemetery,BattleBGM_01,21/22/23,3,3000001,",
         "\n1002,330001,1,2,0,30,60,Stage_Cemetery,Cemetery,BattleBGM_01,21/22/23,3,3999999,",
         "stage_cemetery line 5 column first_clear_item_id: row 1002: card 3999999 does not exist"},
        {"a first-clear chest", "stage_cemetery", "\n1005,330001,1,5,0,45,90,Stage_Cemetery,Cemetery,BattleBGM_01,51/52/53,4,103,",
         "\n1005,330001,1,5,0,45,90,Stage_Cemetery,Cemetery,BattleBGM_01,51/52/53,4,199,",
         "stage_cemetery line 14 column first_clear_item_id: row 1005: chest 199 does not exist"},
        {"a stage's reward group", "stage_cemetery", "\n1001,330001,1,1,0,25,50,Stage_Cemetery,Cemetery,BattleBGM_01,11/12/13,1,0,5,1,",
         "\n1001,330001,1,1,0,25,50,Stage_Cemetery,Cemetery,BattleBGM_01,11/12/13,1,0,5,77,",
         "stage_cemetery line 2 column reward_group: row 1001: reward group 77 does not exist"},
        {"a chest in the store", "store", "FreeWoodPot,Store,Chest_02,1,1,0,0,0,0,102,", "FreeWoodPot,Store,Chest_02,1,1,0,0,0,0,199,",
         "store line 2 column chest_id: row 1: chest 199 does not exist"},
        {"a chest of the accrued payments", "accrue", "\n2,20,300,5000,105,", "\n2,20,300,5000,199,",
         "accrue line 3 column chest_id: row 2: chest 199 does not exist"},
        {"a chest of a daily quest", "dailyquest", "\n1,360001,5,2,0,", "\n1,360001,5,4,199,",
         "dailyquest line 2 column reward_id: row 1: chest 199 does not exist"},
        {"a chest of a reward group", "rewardgroup", "\n106,1,4,102,", "\n106,1,4,199,",
         "rewardgroup line 7 column reward_item_id: row 106: chest 199 does not exist"},
        {"a synergy member", "synergy", "1000001/3000001", "1000001/3999999",
         "synergy line 2 column animal_ids: row 1: animal 3999999 does not exist"},
        {"a synergy tier list", "synergy", "1000001/3000001,3,5/10/15/20,", "1000001/3000001,3,5/10/15,",
         "synergy line 2 column buff_value1: row 1: buff_value1 has 3 entries for 4 synergy tiers"},
        {"a synergy's buff texts", "synergy", "Icon_Synergy_2,351020/351021,", "Icon_Synergy_2,351020,",
         "synergy line 3 column desc: row 2: desc has 1 texts for 2 buffs"},
        {"a daily dungeon's boss", "dailydungeon", "\n1000,331000,0,0,2,0,1000,1,8,10101/10102/10103,2/3/4,2.5/2/1.5,10111,",
         "\n1000,331000,0,0,2,0,1000,1,8,10101/10102/10103,2/3/4,2.5/2/1.5,10999,",
         "dailydungeon line 2 column boss_id: row 1000: boss 10999 does not exist"},
        {"a milestone on no page", "infinitewave", "\n3,30,", "\n3,35,",
         "infinitewave line 4 column condition_wave: row 3: condition_wave 35 is on no page (10, 20 ... 100)"},
        {"a milestone beyond the last page", "infinitewave", "\n10,100,", "\n10,110,",
         "infinitewave line 11 column condition_wave: row 10: condition_wave 110 is on no page (10, 20 ... 100)"},
        {"stage numbering", "stage_cemetery", "\n1002,330001,1,2,0,", "\n1002,330001,1,200,0,",
         "stage_cemetery line 5 column stage: row 1002: stage number 200 of level Easy is outside 1 to 150; stage "
         "number 2 is missing"},
        {"an upgrade level", "upgrade_rare", "\n2003,3,200,", "\n2003,33,200,",
         "upgrade_rare line 3 column level: no row of card level 3 (2 to 30 each need one)"},
        {"an account level", "stat", "\n3,3,1100,", "\n3,31,1100,",
         "stat line 4 column level: no row of account level 3 (1 to 31 each need one)"},
        {"the first skin", "character_skin", "\n1,Shaman_Basic,", "\n6,Shaman_Basic,",
         "character_skin column ID: there is no skin 1, every player's first skin"},
        {"the upgrade gold skin", "character_skin", "\n4,Shaman_Ember,6,", "\n4,Shaman_Ember,5,",
         "character_skin column skin_type: no shown skin has the upgrade gold discount (skin_type 6)"},
        {"a deck quest's card", "growth_quest", "\n102,361102,1,1000003,", "\n102,361102,1,1999999,",
         "growth_quest line 3 column count: row 102: card 1999999 does not exist"},
        {"a reward naming a hidden animal", "stage_cemetery", "BattleBGM_01,21/22/23,3,3000001,3,",
         "BattleBGM_01,21/22/23,3,2000010,3,",
         "stage_cemetery line 6 column first_clear_item_id: row 2002: names hidden animal 2000010"},
        {"a reward naming a hidden skin", "dailyquest", "\n3,360003,1,2,0,", "\n3,360003,1,7,5,",
         "dailyquest line 4 column reward_id: row 3: names hidden skin 5"},
        {"a stage wave that is a versus wave", "stage_cemetery", "\n1003,330001,1,3,0,35,70,Stage_Cemetery,Cemetery,BattleBGM_01,31/32/33,",
         "\n1003,330001,1,3,0,35,70,Stage_Cemetery,Cemetery,BattleBGM_01,31/507/33,",
         "stage_cemetery line 8 column monster_group: row 1003: monster group 507 is a versus wave, not a stage's"},
        // Rules checked before: still named with their column.
        {"a reverse stage of another level", "reverse_cemetery", "\n12001,2001,1,", "\n12001,1001,1,",
         "reverse_cemetery line 3 column stage_id: row 12001: stage 1001 of the same level does not exist"},
        {"a wave's monster", "monstergroup", "\n11,10101,", "\n11,10999,",
         "monstergroup line 2 column monster_ids: row 11: monster 10999 does not exist"},
        {"a range shape", "skill", "\n1001,320001,321001,80,1,1,0,1/2/7,", "\n1001,320001,321001,80,1,1,0,1/2/11,",
         "skill line 2 column range_type: row 1001: range_type 11 is not a range shape"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as all cases share the assertions below.
        SCOPED_TRACE(c.what);
        std::string output;
        EXPECT_EQ(CheckAfter(c.asset, c.from, c.to, output), 1);
        // Equality, not a search, so the output must be this one line, without ok or a warning.
        EXPECT_EQ(output, "failed: " + std::string(c.problem) + "\n");
    }
}

// A class value outside ClassType is kept and reported, and the exit code stays 0, unlike the
// broken references above.
TEST_F(DataConsistency, WarningsArePrintedAndDoNotFailTheCheck) {
    std::string output;
    EXPECT_EQ(CheckAfter("animal", "\n1000002,310002,311002,0,", "\n1000002,310002,311002,9,", output), 0);
    EXPECT_EQ(output.rfind("warning: animal line 3 column class: Value 9 is not a member of ClassType; kept as it is.\n", 0),
              0u)
        << output;
}

}  // namespace
