// The game functions of a battle over the sample tables: helpers to build a player's progress
// and to check that a refused call wrote nothing.
#pragma once
#include <string>

#include "GameFunctionFixture.h"
#include "data/DataManager.h"

class BattleFixture : public GameFunctionFixture {
protected:
    // The row id of a stage number on a difficulty.
    static int StageId(int stageNum, StageLevel level = StageLevel::Easy) {
        for (const auto& [id, row] : DataManager::AllStages())
            if (row.Stage == stageNum && row.Level == level) return id;
        ADD_FAILURE() << "no stage " << stageNum;
        return 0;
    }
    // Records of stages 1..upTo of a difficulty cleared with `stars`, added to `records`.
    static json Cleared(int upTo, StageLevel level = StageLevel::Easy, json records = json::object(), int stars = 3) {
        for (int n = 1; n <= upTo; ++n)
            records[std::to_string(StageId(n, level))] = {
                {"stageNum", n}, {"starCount", stars}, {"level", static_cast<int>(level)}, {"tryCount", 1}};
        return records;
    }
    // The reverse row played on a stage row.
    static int ReverseOf(int stageId) {
        for (const auto& [id, row] : DataManager::AllReverses())
            if (row.StageID == stageId) return id;
        ADD_FAILURE() << "no reverse row on stage " << stageId;
        return 0;
    }

    // The call is refused with `code` and every record of the player stays as it was.
    void ExpectRefused(const std::string& function, const json& body, int code) {
        const json before = Snapshot();
        EXPECT_EQ(Refusal(function, body), code) << function << " " << body.dump();
        EXPECT_EQ(Snapshot(), before) << function << " " << body.dump() << ": a refusal wrote something";
    }

    json StartStage(int stageId) { return Run("StartStageBattle", {{"stageId", stageId}, {"itemList", nullptr}}); }
    json EndStage(int stageId, bool clear, int stars) {
        return Run("EndBattle", {{"stageId", stageId}, {"clear", clear}, {"starCount", stars}});
    }
    // One stage battle started and ended.
    json PlayStage(int stageId, bool clear, int stars) {
        EXPECT_EQ(GameErrorOf(StartStage(stageId)), 0);
        return EndStage(stageId, clear, stars);
    }
};
