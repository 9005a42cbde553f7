// The pool of shaman figures, by skin resource name. A figure given back is kept inactive until
// the next request for that skin; every asynchronous scene change empties the pool (Init), since
// the figures of the old scene go with it.
#pragma once
#include <deque>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

class ShamanManager {
public:
    // Empties the pool; the figures themselves are left alone.
    static void Init();
    // Puts Init on the game instance manager's scene-change list (once, at start-up).
    static void RegisterSceneChangeReset();

    static void ReturnToPool(engine::GameObject* figure, const std::string& resourceName);
    // A pooled figure of that name still alive, taken out of the pool; null when there is none.
    static engine::GameObject* TakePooled(const std::string& resourceName);
    static std::size_t PooledCount();

private:
    static inline std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> sPool;
};
