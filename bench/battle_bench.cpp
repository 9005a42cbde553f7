// The battle board's per-frame paths: the cell conversion and the reach test that every unit runs
// several times a frame (aim: 10 million reach tests a second or more), and the effect pool's
// take-and-return cycle, which must make no new copy once a name's first copy exists.
// Run by hand: build/bench/battle_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BattleEffectCatalogue.h"
#include "battle/BattleGeometry.h"
#include "battle/EffectManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
// Positions over a board of 7 x 13 cells, fractions included.
std::vector<engine::Vector3> Positions(std::size_t n) {
    std::vector<engine::Vector3> out;
    out.reserve(n);
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (std::size_t i = 0; i < n; ++i) out.push_back({next() * 7 - 3.5f, next() * 13 - 6.5f, 0});
    return out;
}

void BM_ReachTest(benchmark::State& state) {
    auto a = Positions(4096), b = Positions(4097);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += ExtensionComponents::IsCanAttackPossible(a[i & 4095], b[(i * 7) & 4095], 2.0f);
        ++i;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["tests_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReachTest);

void BM_CellConversion(benchmark::State& state) {
    auto a = Positions(4096);
    std::size_t i = 0;
    int sum = 0;
    for (auto _ : state) {
        engine::Vector3Int c = ExtensionComponents::ChangeVector3Int(a[i++ & 4095]);
        sum += c.x + c.y;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CellConversion);

// 10,000 take-and-return cycles of one effect name per iteration.
void BM_EffectTakeReturn(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    engine::Engine eng;
    engine::BundleTemplates::Reset();
    BattleEffectCatalogue::Install({{BattleEffectCatalogue::Kind::Effect, "FX_Hit", 0.5f, "SE_Hit", 0.2f, "", {}, 0}});
    engine::GameObject::Create("EffectPool");
    auto* effects = engine::GameObject::Create("Battle")->AddComponent<EffectManager>();
    effects->ReturnToPool(effects->CreateOrGetEffect("FX_Hit", engine::Vector3{}));  // the first copy
    const std::size_t made = engine::BundleTemplates::MadeCount();
    const std::size_t copies = engine::GameObject::Find("EffectPool")->Children().size();
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) effects->ReturnToPool(effects->CreateOrGetEffect("FX_Hit", engine::Vector3{1, 1, 0}));
    state.counters["new_copies"] =
        static_cast<double>(engine::GameObject::Find("EffectPool")->Children().size() - copies);
    state.counters["new_templates"] = static_cast<double>(engine::BundleTemplates::MadeCount() - made);
    state.counters["cycles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
    engine::BundleTemplates::Reset();
}
BENCHMARK(BM_EffectTakeReturn)->Unit(benchmark::kMillisecond);
}  // namespace
