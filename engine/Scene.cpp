/*
 * Keeps scene builders by name and switches between scenes, at once through LoadScene or over
 * several frames through LoadSceneAsync and Tick. Both ways end in LoadScene, which destroys the
 * old roots, records the new name, runs the builder and then calls the loaded callbacks. At most
 * one asynchronous load is pending; a newer request takes its place.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace engine {
namespace {
SceneManager* gSceneManager = nullptr;
}

SceneManager& SceneManager::Current() { return *gSceneManager; }
SceneManager::SceneManager() { gSceneManager = this; }
SceneManager::~SceneManager() {
    if (gSceneManager == this) gSceneManager = nullptr;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    for (auto& [n, b] : mBuilders)
        if (n == name) {
            // A repeated name replaces the builder but keeps its place in the list.
            b = std::move(builder);
            return;
        }
    mBuilders.emplace_back(name, std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) const {
    for (auto& [n, b] : mBuilders)
        if (n == name) return true;
    return false;
}

bool SceneManager::LoadScene(const std::string& name) {
    const Builder* builder = nullptr;
    for (auto& [n, b] : mBuilders)
        if (n == name) builder = &b;
    if (!builder) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return false;
    }
    auto& world = World::Current();
    auto roots = world.sceneRoots;  // copy: Destroy leaves them listed until the frame ends
    for (auto& root : roots) Destroy(root.get());
    mActive = name;
    Trace::Line("scene", name);
    Builder build = *builder;  // the builder may register scenes
    build();
    // Iterating a copy lets callbacks add or remove entries; one removed during this pass is still
    // called.
    auto callbacks = mLoaded;
    for (auto& [id, callback] : callbacks) callback(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        operation->Complete();
        return operation;
    }
    if (mPending) {
        Log::Warning("Scene load of '" + mPending->name + "' replaced by '" + name + "'");
        // The replaced operation is completed although its scene is never built, so code waiting
        // on it can go on.
        mPending->operation->Complete();
    }
    mPending = std::make_unique<Pending>(Pending{name, operation, 0});
    return operation;
}

void SceneManager::Tick() {
    if (!mPending) return;
    auto& p = *mPending;
    ++p.frames;
    if (p.frames < kAsyncFrames) {
        // With kAsyncFrames at 3, progress reads 0.3, then 0.6, and 0.9 from the third tick.
        p.operation->SetProgress(0.9f * static_cast<float>(p.frames) / kAsyncFrames);
        return;
    }
    p.operation->SetProgress(0.9f);
    // Until activation is allowed, the load stays pending and is tested again each tick.
    if (!p.operation->allowSceneActivation) return;
    // Taken out before the load, so an asynchronous load requested by the builder or a callback
    // becomes a new pending one instead of replacing this.
    auto pending = std::move(mPending);
    LoadScene(pending->name);
    pending->operation->Complete();
}

int SceneManager::AddSceneLoaded(std::function<void(const std::string&)> callback) {
    int id = mNextId++;
    mLoaded.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(mLoaded, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
