/*
 * Reuses hidden shaman figures, kept in one first-in, first-out queue per resource name. A request
 * takes the oldest living figure of that name or builds one, then gives both the same layer and
 * animation setup. The queues are static and hold references to scene objects, so they are cleared
 * on scene changes through a hook that must be registered first.
 */
#include "units/ShamanManager.h"

#include "engine/BundleTemplates.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "framework/GameInstanceHooks.h"
#include "units/BattleFigures.h"

void ShamanManager::Init() { sPool.clear(); }

// Appends without checking, so a second call would make Init run twice per change.
void ShamanManager::RegisterSceneChangeReset() { GameInstanceHooks::SceneChangeResets.push_back(&ShamanManager::Init); }

// Searches the queues of all names, because a figure may be returned under a different name than
// before.
bool ShamanManager::IsQueued(const engine::GameObject* figure) {
    for (auto& [name, queue] : sPool)
        for (auto& queued : queue)
            if (queued.Get() == figure) return true;
    return false;
}

void ShamanManager::ReturnToPool(engine::GameObject* figure, const std::string& resourceName) {
    if (!figure || figure->IsDestroyed()) return;
    figure->SetActive(false);
    if (IsQueued(figure)) return;
    sPool[resourceName].push_back(engine::Ref<engine::GameObject>(figure));
}

engine::GameObject* ShamanManager::TakePooled(const std::string& resourceName) {
    // Uses find, not the index operator, so asking for an unknown name adds no empty queue.
    auto found = sPool.find(resourceName);
    if (found == sPool.end()) return nullptr;
    auto& queue = found->second;
    while (!queue.empty()) {
        engine::GameObject* figure = queue.front().Get();
        queue.pop_front();
        if (figure) return figure;  // a figure freed with its scene is skipped
    }
    return nullptr;
}

engine::GameObject* ShamanManager::CreateOrGetShaman(const std::string& resourceName, engine::Vector3 pos,
                                                     engine::Vector3 scale, engine::GameObject* parent,
                                                     Layer layerType) {
    engine::GameObject* figure = TakePooled(resourceName);
    if (figure) {
        // A pooled figure still has its last user's parent, position and scale, so all three are
        // set before it is shown.
        figure->transform().SetParent(parent, false);
        figure->transform().localPosition = pos;
        figure->transform().localScale = scale;
        figure->SetActive(true);
    } else {
        auto asset = engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, resourceName);
        if (!asset) {
            engine::Log::Error("ShamanManager: no shaman figure named '" + resourceName + "'");
            return nullptr;
        }
        auto made = engine::Instantiate(asset, parent);
        figure = made.get();
        figure->transform().localPosition = pos;
        figure->transform().localScale = scale;
    }
    // Done for reused figures too, since the last caller may have used another layer. The figure's
    // own layer and deeper descendants are not touched.
    for (auto& child : figure->Children()) child->layer = static_cast<int>(layerType);
    if (auto* skeleton = figure->GetComponentInChildren<engine::Skeleton>(true)) skeleton->SetAnimation(0, "idle", true);
    return figure;
}

// Counts queue entries, including figures already destroyed that TakePooled has not yet dropped.
std::size_t ShamanManager::PooledCount() {
    std::size_t count = 0;
    for (auto& [name, queue] : sPool) count += queue.size();
    return count;
}
