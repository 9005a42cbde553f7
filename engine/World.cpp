#include "engine/World.h"

#include <algorithm>

namespace engine {
namespace {
World* gCurrentWorld = nullptr;
}  // namespace

// The last hooks of a component being freed: OnDisable if it was live, OnDestroy if it woke.
// Each runs once, however the component is reached (on its own or with its object).
void World::RunFinalHooks(Component& c) {
    if (c.mLive) {
        c.mLive = false;
        c.OnDisable();
    }
    if (c.mAwake) {
        c.mAwake = false;
        c.OnDestroy();
    }
}

void World::RunFinalHooks(GameObject& o) {
    for (std::size_t i = 0; i < o.mComponents.size(); ++i) RunFinalHooks(*std::shared_ptr<Component>(o.mComponents[i]));
    for (std::size_t i = 0; i < o.mChildren.size(); ++i) RunFinalHooks(*GameObjectPtr(o.mChildren[i]));
}

World& World::Current() { return *gCurrentWorld; }
World::World() { gCurrentWorld = this; }
World::~World() {
    if (gCurrentWorld == this) gCurrentWorld = nullptr;
}

void World::RunUpdate() {
    for (std::size_t i = 0, n = mUpdaters.size(); i < n; ++i) {
        auto c = mUpdaters[i].lock();
        if (!c || !c->mLive || c->IsDestroyed()) continue;
        if (!c->mStarted) {
            c->mStarted = true;
            c->Start();
            if (!c->mLive || c->IsDestroyed()) continue;
        }
        c->Update();
    }
}

void World::RunLateUpdate() {
    for (std::size_t i = 0, n = mLateUpdaters.size(); i < n; ++i) {
        auto c = mLateUpdaters[i].lock();
        if (c && c->mLive && c->mStarted && !c->IsDestroyed()) c->LateUpdate();
    }
}

void World::FreeDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!mToFree.empty() || !mComponentsToFree.empty()) {
        auto objects = std::move(mToFree);
        auto components = std::move(mComponentsToFree);
        mToFree.clear();
        mComponentsToFree.clear();
        for (auto& c : components) {
            RunFinalHooks(*c);
            if (c->mObject) std::erase(c->mObject->mComponents, c);
        }
        for (auto& object : objects) {
            RunFinalHooks(*object);
            if (object->mParent && !object->mParent->IsDestroyed())
                std::erase(object->mParent->mChildren, object);
            else if (!object->mParent) {
                std::erase(sceneRoots, object);
                std::erase(persistentRoots, object);
            }
        }
    }
    // Sweeping reads every entry: only when a component went since the last sweep.
    if (mSweptAtFreed == Component::FreedCount()) return;
    mSweptAtFreed = Component::FreedCount();
    for (auto* list : {&mComponents, &mUpdaters, &mLateUpdaters}) std::erase_if(*list, [](auto& w) { return w.expired(); });
}

}  // namespace engine
