// The battle screen's per-frame overlay work: 80 unit overlays following their units and easing
// their HP bars, and 40 floating texts rising and fading (aim: under 0.2 ms a frame together, and
// no allocation a frame: the stat lines, the only text formatted each frame, are shown only on an
// opened animal, none here). Run by hand: build/bench/screens_bench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "battle_screens/BattleHudCanvas.h"
#include "battle_screens/BattleScreenTemplates.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "units/BattleControllerBase.h"

namespace {
std::atomic<long> gAllocations{0};
bool gCounting = false;
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A unit that only stands and has hit points: what an overlay reads.
class StandingUnit : public BattleControllerBase {
public:
    BattleUnitKind UnitKind() const override { return BattleUnitKind::Monster; }
    void HitDamage(float) override {}
    void HitDamage(BattleUnit*, float) override {}
    void Hit(engine::TrackEntry&, const engine::SkeletonEvent&) override {}
    void Wound(float max, float current) {
        mMaxHp = max;
        mCurrentHp = current;
    }
};

void BM_OverlaysAndTextsPerFrame(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    engine::Engine eng;
    BattleScreenTemplates::Register();
    auto camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->orthographicSize = 7;
    auto main = engine::Instantiate(engine::Resources::Load(BattleScreenTemplates::HUD_CANVAS));
    main->SetName("MainCanvas");
    auto* canvas = BattleHudCanvas::Instance.Get();
    std::vector<BattleHud*> huds;
    std::vector<engine::GameObjectPtr> units;
    for (int i = 0; i < 80; ++i) {
        auto figure = engine::GameObject::Create("Unit");
        figure->transform().localPosition = {static_cast<float>(i % 7) - 3, static_cast<float>(i / 7) - 5, 0};
        auto* unit = figure->AddComponent<StandingUnit>();
        unit->Wound(100, static_cast<float>(i + 10));
        auto* hud = dynamic_cast<BattleHud*>(canvas->CreateOrGet(nullptr));
        hud->Setup(*unit, canvas->MonsterColor(), canvas->TimerColor());
        huds.push_back(hud);
        units.push_back(figure);
    }
    BattleTextDrawer* drawer = canvas->mDamageDrawer.Get();
    eng.Step();
    for (int i = 0; i < 40; ++i) canvas->ShowText({static_cast<float>(i % 7) - 3, static_cast<float>(i % 11) - 5, 0}, 10.0f + i);
    // Warm: every piece has run once.
    for (auto* hud : huds) hud->LateUpdate();
    drawer->LateUpdate();

    long frames = 0;
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        for (auto* hud : huds) hud->LateUpdate();
        drawer->LateUpdate();
        ++frames;
    }
    gCounting = false;
    state.counters["texts_running"] = static_cast<double>(drawer->RunningCount());
    state.counters["allocations_per_frame"] = static_cast<double>(gAllocations) / static_cast<double>(frames);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OverlaysAndTextsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
