// The pool of shaman figures shown outside battle (the lobby's main page, the profile and skin
// popups), by the skin's figure name (UserManager::SkinName). CreateOrGetShaman hands out a pooled
// figure of that name or builds a new one from the "BattlePrefab" bundle, places it under the
// caller's parent, puts its direct children on the caller's rendering layer and starts its idle
// loop; ReturnToPool hides it until the next request for that name. Every asynchronous scene change
// empties the pool (Init): the figures belong to the old scene and go with it. The battle's own
// shaman figure does not come from here.
#pragma once
#include <deque>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

// Rendering layers of objects (GameObject::layer); the values are fixed.
enum class Layer { Default = 0, TransparentFX = 1, IgnoreRayCast = 2, Water = 4, UI = 5, Effect = 8, FrontEffect = 9, Tutorial = 10 };

class ShamanManager {
public:
    // The figure of `resourceName` under `parent` at that local position and scale, shown and
    // idling. Null, with an error logged, when the bundle has no such figure.
    static engine::GameObject* CreateOrGetShaman(const std::string& resourceName, engine::Vector3 pos,
                                                 engine::Vector3 scale, engine::GameObject* parent, Layer layerType);
    // Hides the figure and queues it under that name. A figure already queued is left where it is:
    // queued twice, it would be handed out twice.
    static void ReturnToPool(engine::GameObject* figure, const std::string& resourceName);
    // Forgets every queued figure; the figures themselves are left alone.
    static void Init();
    // Puts Init on the game instance manager's scene-change list (once, at start-up).
    static void RegisterSceneChangeReset();

    static std::size_t PooledCount();

private:
    static engine::GameObject* TakePooled(const std::string& resourceName);
    static bool IsQueued(const engine::GameObject* figure);

    static inline std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> sPool;
};
