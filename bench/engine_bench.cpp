// Cost of one frame with many waiting routines and many updating components.
// Run by hand: build/bench/engine_bench
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace engine;

namespace {
struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
// Adds nothing to Component; the benchmark needs it just as an owner to call StartCoroutine on.
struct Host : Component {};

// The endless loop means a routine that does wake goes straight back to waiting, so the number of
// routines stays at n for the whole run.
Routine CoWaitLong() {
    for (;;) co_await WaitForSeconds(1000.0f);
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Engine eng;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) host->StartCoroutine(CoWaitLong());
    for (auto _ : state) eng.Step();
    // kIsRate divides the total by the elapsed seconds and kInvert flips the result, giving
    // seconds per routine per step: 100 steps of 10,000 routines in one second make 1,000,000 a
    // second, shown as 1 microsecond.
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Engine eng;
    const auto n = state.range(0);
    std::vector<GameObjectPtr> objects;
    for (int64_t i = 0; i < n; ++i) {
        objects.push_back(GameObject::Create("o"));
        objects.back()->AddComponent<Ticker>();
    }
    for (auto _ : state) eng.Step();
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000);
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000);
