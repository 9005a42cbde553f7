/*
 * Plays a battle of each of five modes three times, twice from seed 7 and once from seed 8, and
 * compares the recorded log lines. Equal seeds must give equal lists, line by line, and the other
 * seed a different one. RunBattle builds a new harness for each battle, so nothing held by one run
 * reaches the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BattleFlowFixture.h"

namespace {

// One battle of a mode, run for a while (to its end where it has one), as the log of everything
// the fakes and the trace saw: spawns with frame, row, level and cell; calls with their bodies;
// the battle's start, waves and end.
std::vector<std::string> RunBattle(StageType mode, uint64_t seed) {
    auto h = std::make_unique<FlowHarness>();
    // Set before Start, because the harness copies the value into its spawners when the unit
    // managers are added.
    h->lifetimeFrames = 20;
    for (const char* end : {"EndBattle", "EndReverseBattle", "EndDailyDungeonBattle"})
        h->backend->answers[end] = engine::Json::object();
    std::shared_ptr<BattleInfoBase> info;
    std::function<void()> drive = [] {};
    switch (mode) {
        case StageType::Stage: info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)); break;
        case StageType::Reverse:
            info = std::make_shared<ReverseBattleInfo>(*DataManager::AllReverses().Find(11001));
            // Arrivals at fixed frames once the battle runs.
            drive = [&h] {
                if (h->Playing() && engine::Time::FrameCount() % 90 == 0) h->manager->UpdateReverseGoalCount();
            };
            break;
        case StageType::DailyDungeon:
            info = std::make_shared<DailyDungeonBattleInfo>(*DataManager::DailyDungeons().Find(1000));
            break;
        case StageType::InfiniteWave: info = std::make_shared<InfiniteWaveBattleInfo>(); break;
        case StageType::PVP: {
            EnemyUserData enemy;
            enemy.ID = "opponent";
            info = std::make_shared<PVPBattleInfo>(enemy, std::vector<int>{});
            break;
        }
        case StageType::None: break;
    }
    h->Start(info, seed);
    h->RunUntil(
        [&] {
            // RunUntil evaluates this condition before each frame, which makes it the place to
            // feed in the arrivals of the reverse mode; for the other modes drive does nothing. An
            // ended battle stops the run only once enough popups have opened: at least one, or
            // seven in versus mode. Otherwise the run stops after 6000 frames.
            drive();
            return h->popups->opened.size() > (mode == StageType::PVP ? 6u : 0u) && h->Ended();
        },
        6000);
    return h->log->lines;
}

}  // namespace

TEST(BattleDeterminism, EveryModeRunsTheSameTwiceFromOneSeedAndAnotherSeedChangesTheSpawns) {
    engine::Log::SetEchoLevel(99);
    for (StageType mode : {StageType::Stage, StageType::Reverse, StageType::DailyDungeon, StageType::InfiniteWave,
                           StageType::PVP}) {
        auto first = RunBattle(mode, 7);
        auto second = RunBattle(mode, 7);
        EXPECT_EQ(first, second) << engine::EnumName(mode);
        // Two empty logs would also be equal, so the comparison counts only with a minimum of
        // lines and at least one spawn.
        EXPECT_GT(first.size(), 5u) << engine::EnumName(mode);
        int spawns = 0;
        for (const auto& line : first) spawns += line.find("spawn ") != std::string::npos;
        EXPECT_GT(spawns, 0) << engine::EnumName(mode);
        // The endless and versus battles may still be running at the frame limit, so no end line
        // is required of them.
        if (mode != StageType::InfiniteWave && mode != StageType::PVP) {
            EXPECT_GT(std::count_if(first.begin(), first.end(),
                                    [](const std::string& l) { return l.find("battle end") != std::string::npos; }),
                      0)
                << engine::EnumName(mode);
        }
        EXPECT_NE(first, RunBattle(mode, 8)) << engine::EnumName(mode);
    }
}
