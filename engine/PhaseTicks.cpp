#include "engine/PhaseTicks.h"

#include <algorithm>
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
    // In id order (ids only grow; a removal keeps the order).
    std::vector<std::shared_ptr<Entry>> entries;
    int nextId = 1;
    bool running = false;

    // The first entry with an id above `id`, or the end.
    std::size_t After(int id) const {
        auto at = std::upper_bound(entries.begin(), entries.end(), id,
                                   [](int value, const std::shared_ptr<Entry>& e) { return value < e->id; });
        return static_cast<std::size_t>(at - entries.begin());
    }

    void Run() {
        if (running) {  // a pass inside a pass: a copy of its own
            auto copy = entries;
            for (auto& e : copy)
                if (e->live) e->tick();
            return;
        }
        // The ticks listed at the start, in order, each unless removed before its turn; a tick
        // added meanwhile waits for the next pass. Walked by id, so nothing is copied per pass.
        running = true;
        const int last = nextId - 1;
        int ran = 0;
        for (std::size_t i = 0;;) {
            if (i >= entries.size() || entries[i]->id <= ran || (i > 0 && entries[i - 1]->id > ran)) i = After(ran);
            if (i >= entries.size() || entries[i]->id > last) break;
            std::shared_ptr<Entry> e = entries[i];  // alive through its tick even if it removes itself
            ran = e->id;
            e->tick();
            ++i;
        }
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
    auto& entries = list->entries;
    const std::size_t at = list->After(id - 1);
    if (at < entries.size() && entries[at]->id == id) {
        entries[at]->live = false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

}  // namespace engine
