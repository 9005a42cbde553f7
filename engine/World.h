// The live objects of the engine: every component in creation order (the order of Update)
// and the objects waiting to be freed at the end of the frame. The Update and LateUpdate passes
// walk only the components whose type declares those hooks (most engine components tick through
// systems instead), in the same creation order; skipping the rest changes nothing they would do.
#pragma once
#include <memory>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class World {
public:
    static World& Current();
    World();
    ~World();

    void Register(const std::shared_ptr<Component>& component, FrameHooks hooks = {}) {
        mComponents.push_back(component);
        if (hooks.update) mUpdaters.push_back(component);
        if (hooks.lateUpdate) mLateUpdaters.push_back(component);
    }
    void QueueFree(GameObjectPtr object) { mToFree.push_back(std::move(object)); }
    void QueueFree(std::shared_ptr<Component> component) { mComponentsToFree.push_back(std::move(component)); }

    void RunUpdate();
    void RunLateUpdate();
    // Frees what was destroyed during the frame (OnDestroy runs here).
    void FreeDestroyed();
    template <typename F>
    void ForEachLive(F&& f) {
        for (std::size_t i = 0, n = mComponents.size(); i < n; ++i)
            if (auto c = mComponents[i].lock(); c && c->IsActiveAndEnabled()) f(*c);
    }
    std::size_t ComponentCount() const { return mComponents.size(); }

    // Roots of the active scene and of the persistent set.
    std::vector<GameObjectPtr> sceneRoots;
    std::vector<GameObjectPtr> persistentRoots;

private:
    static void RunFinalHooks(Component& component);
    static void RunFinalHooks(GameObject& object);

    std::vector<std::weak_ptr<Component>> mComponents, mUpdaters, mLateUpdaters;
    // Components freed (by anyone) when the lists were last swept of expired entries.
    uint64_t mSweptAtFreed = 0;
    std::vector<GameObjectPtr> mToFree;
    std::vector<std::shared_ptr<Component>> mComponentsToFree;
};

}  // namespace engine
