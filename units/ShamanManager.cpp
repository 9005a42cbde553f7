#include "units/ShamanManager.h"

#include "framework/GameInstanceHooks.h"

void ShamanManager::Init() { sPool.clear(); }

void ShamanManager::RegisterSceneChangeReset() { GameInstanceHooks::SceneChangeResets.push_back(&ShamanManager::Init); }

void ShamanManager::ReturnToPool(engine::GameObject* figure, const std::string& resourceName) {
    if (!figure) return;
    figure->SetActive(false);
    sPool[resourceName].push_back(engine::Ref<engine::GameObject>(figure));
}

engine::GameObject* ShamanManager::TakePooled(const std::string& resourceName) {
    auto found = sPool.find(resourceName);
    if (found == sPool.end()) return nullptr;
    auto& queue = found->second;
    while (!queue.empty()) {
        engine::GameObject* figure = queue.front().Get();
        queue.pop_front();
        if (figure) return figure;
    }
    return nullptr;
}

std::size_t ShamanManager::PooledCount() {
    std::size_t count = 0;
    for (auto& [name, queue] : sPool) count += queue.size();
    return count;
}
