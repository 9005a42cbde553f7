#include "engine/PhaseTicks.h"

#include <memory>
#include <vector>

namespace engine {
namespace {
// One phase's ticks. A pass runs over a snapshot (a tick may add or remove ticks), kept at size so
// a warm pass allocates nothing.
struct TickList {
    struct Entry {
        int id;
        std::function<void()> tick;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries, snapshot;
    int nextId = 1;
    bool running = false;

    void Run() {
        if (running) {  // a pass inside a pass: a copy of its own
            auto copy = entries;
            for (auto& e : copy)
                if (e->live) e->tick();
            return;
        }
        running = true;
        snapshot.assign(entries.begin(), entries.end());
        for (auto& e : snapshot)
            if (e->live) e->tick();
        snapshot.clear();
        running = false;
    }
};

// Owned by the engine's system closure; these weak handles see it go with the engine.
std::weak_ptr<TickList> gLists[2];

std::weak_ptr<TickList>& Slot(Engine::Phase phase) { return gLists[phase == Engine::Phase::Animation ? 0 : 1]; }
}  // namespace

int PhaseTicks::Add(Engine::Phase phase, std::function<void()> tick) {
    auto list = Slot(phase).lock();
    if (!list) {
        list = std::make_shared<TickList>();
        Slot(phase) = list;
        Engine::Current().AddSystem(phase, [list] { list->Run(); });
    }
    const int id = list->nextId++;
    list->entries.push_back(std::make_shared<TickList::Entry>(TickList::Entry{id, std::move(tick), true}));
    return id;
}

void PhaseTicks::Remove(Engine::Phase phase, int id) {
    auto list = Slot(phase).lock();
    if (!list) return;
    std::erase_if(list->entries, [id](const std::shared_ptr<TickList::Entry>& e) {
        if (e->id != id) return false;
        e->live = false;
        return true;
    });
}

}  // namespace engine
