// The lobby and the backend decide the same: for a table of progress lists, the game's
// difficulty check and current stage on the player model give what the backend's start checks
// give on the same records stored as the backend keeps them.
#include "ModelFixture.h"

#include "backend/ExtensionComponents.h"
#include "server/StageProgress.h"

namespace {

struct Progress {
    int rowId, stageNum, stars;
    StageLevel level;
};

std::map<int, StageData> ModelRecords(const std::vector<Progress>& list) {
    std::map<int, StageData> records;
    for (const auto& p : list) records[p.rowId] = StageData(p.stageNum, p.level, p.stars);
    return records;
}

nlohmann::json StoredRecords(const std::vector<Progress>& list) {
    nlohmann::json records = nlohmann::json::object();
    for (const auto& p : list)
        records[std::to_string(p.rowId)] = {
            {"stageNum", p.stageNum}, {"starCount", p.stars}, {"level", static_cast<int>(p.level)}, {"tryCount", 1}};
    return records;
}

TEST_F(ModelTest, TheOpeningRuleAndTheCurrentStageAgreeWithTheBackend) {
    PlayerModelServices::ShowToast = [](const std::string&) {};
    const auto E = StageLevel::Easy, N = StageLevel::Normal;
    const std::vector<std::vector<Progress>> lists = {
        {},
        {{1001, 1, 3, E}},
        {{1001, 1, 3, E}, {1002, 2, 0, E}},
        {{1025, 25, 3, E}},
        {{1025, 25, 3, E}, {1026, 26, 0, E}},
        {{1060, 60, 1, E}, {2030, 30, 2, N}},
        {{1060, 60, 1, E}, {2075, 75, 2, N}, {2076, 76, 0, N}},
        {{1150, 150, 0, E}},
        {{1150, 150, 2, E}},
        {{1150, 150, 3, E}, {1151, 151, 0, E}},                    // every Easy stage cleared
        {{1030, 30, 3, E}, {1010, 10, 3, E}},                      // furthest by number, not by key
        {{2150, 150, 1, N}, {2151, 151, 0, N}, {1040, 40, 1, E}},
    };
    std::vector<const StageProto*> asked;
    for (StageLevel level : {E, N, StageLevel::Hard})
        for (int n : {1, 25, 26, 30, 60, 76, 140, 150}) asked.push_back(ExtensionComponents::GetStage(n, level));

    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE("list " + std::to_string(i));
        const nlohmann::json stored = StoredRecords(lists[i]);
        model->UpdateStages(ModelRecords(lists[i]));
        model->UpdateReverses(ModelRecords(lists[i]));
        for (StageLevel level : {E, N, StageLevel::Hard}) {
            EXPECT_EQ(model->CurrentStage(level), server::CurrentStageOf(stored, level, false));
        }
        for (const StageProto* row : asked) {
            ASSERT_TRUE(row);
            EXPECT_EQ(ExtensionComponents::IsPossiblePlayStageLevel(*row, false), server::IsLevelOpenByRecords(*row, stored))
                << "stage row " << row->ID;
            EXPECT_EQ(ExtensionComponents::IsPossiblePlayStageLevel(*row, true), server::IsLevelOpenByRecords(*row, stored))
                << "reverse on stage row " << row->ID;
        }
    }
}

}  // namespace
