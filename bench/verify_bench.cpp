// The battle verifier's cost: one replay of each mode's played battle, as brackmoor-verify runs it
// (a new engine, the manager scene, the battle with its screens headless, the log's inputs), in
// this process. The requests are the captures the verify tests make (build/test-data/verify/, from
// `ctest -R verify_capture`); BRACKMOOR_VERIFY_CAPTURES names another folder. Besides the time per
// replay each case reports the battle's steps and how many times faster than real time (60 steps
// a second) it replays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "BattleReplay.h"
#include "engine/Log.h"

namespace {

std::filesystem::path Captures() {
    const char* named = std::getenv("BRACKMOOR_VERIFY_CAPTURES");
    return named && *named ? std::filesystem::path(named) : std::filesystem::path("test-data/verify");
}

// The replay and its private folder, removed at exit.
struct BenchReplay {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "brackmoor-verify-bench";
    BattleReplay replay{std::string(BRACKMOOR_SOURCE_DIR) + "/assets", data};
    ~BenchReplay() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

BattleReplay& Replay() {
    static BenchReplay bench;
    return bench.replay;
}

void ReplayCapture(benchmark::State& state, const char* name) {
    engine::Log::SetEchoLevel(99);
    std::ifstream file(Captures() / (std::string(name) + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    const engine::Json all = engine::Json::parse(text.str(), nullptr, false);
    int64_t id = 0;
    std::string error;
    auto request = all.is_object() ? VerifyRequest::FromJson(all["request"], id, error) : std::nullopt;
    if (!request) {
        state.SkipWithError(("no capture " + std::string(name) + " in " + Captures().string()).c_str());
        return;
    }
    uint64_t steps = 0;
    for (auto _ : state) {
        VerifyReply reply = Replay().Play(*request);
        if (!reply.Ok()) {
            state.SkipWithError(("the replay was refused: " + reply.detail).c_str());
            return;
        }
        steps = reply.steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
    // Real seconds of battle per second of replay.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(steps) / 60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(ReplayCapture, stage, "stage")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReplayCapture, stage_continued, "stage_continued")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReplayCapture, stage_continued_video, "stage_continued_video")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReplayCapture, reverse, "reverse")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReplayCapture, dungeon, "dungeon")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReplayCapture, endless, "endless")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ReplayCapture, pvp, "pvp")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
