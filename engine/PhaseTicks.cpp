#include "engine/PhaseTicks.h"

#include <memory>

#include "engine/Signal.h"

namespace engine {
namespace {
// Owned by the engine's system closure; these weak handles see it go with the engine.
std::weak_ptr<Signal<>> gLists[2];

std::weak_ptr<Signal<>>& Slot(Engine::Phase phase) { return gLists[phase == Engine::Phase::Animation ? 0 : 1]; }
}  // namespace

int PhaseTicks::Add(Engine::Phase phase, std::function<void()> tick) {
    auto list = Slot(phase).lock();
    if (!list) {
        list = std::make_shared<Signal<>>();
        Slot(phase) = list;
        Engine::Current().AddSystem(phase, [list] { list->Invoke(); });
    }
    return list->AddListener(std::move(tick));
}

void PhaseTicks::Remove(Engine::Phase phase, int id) {
    if (auto list = Slot(phase).lock()) list->RemoveListener(id);
}

}  // namespace engine
