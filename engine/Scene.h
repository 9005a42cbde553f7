// Scenes: a registry of builders by name and single-mode loads.
// A load destroys every root of the current scene (not the persistent ones), then runs the new
// scene's builder, which creates its root objects. An asynchronous load advances its progress
// over a few frames and switches scenes on a later frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    static SceneManager& Current();
    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Unloads the current scene and builds `name` now. False (and an error logged) when unknown.
    bool LoadScene(const std::string& name);
    // The switch happens on a later frame; the operation is done once the new scene is built.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    const std::string& ActiveSceneName() const { return mActive; }
    bool IsLoading() const { return static_cast<bool>(mPending); }

    // Called after each scene is built, with its name.
    int AddSceneLoaded(std::function<void(const std::string&)> callback);
    void RemoveSceneLoaded(int id);

    // Advances a pending asynchronous load; called once a frame by the engine.
    void Tick();

    // Frames an asynchronous load takes at the least before the switch.
    static constexpr int kAsyncFrames = 3;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        int frames = 0;
    };
    std::vector<std::pair<std::string, Builder>> mBuilders;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> mLoaded;
    int mNextId = 1;
    std::string mActive;
    std::unique_ptr<Pending> mPending;
};

}  // namespace engine
