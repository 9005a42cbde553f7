// What the battle screens ask of the screens above them (store/): the chest reveal, the hidden
// failure offer and the heart recharge of the battle scene, which the store owns. app/brackmoor
// fills each hook at start-up through the battle's popup registry; an unset hook gives a null
// result, which the waiting routine takes as closed at once.
#pragma once
#include <functional>
#include <memory>

#include "backend/PlayerRecords.h"
#include "framework/WindowResult.h"

struct BattleScreenHooks {
    using Result = std::shared_ptr<WindowResult<>>;

    static inline std::function<Result(const ChestData& chest)> OpenChestReveal;
    static inline std::function<Result(bool isStage)> OpenHiddenFailStore;
    static inline std::function<Result()> OpenHeartRecharge;

    static void Reset() {
        OpenChestReveal = nullptr;
        OpenHiddenFailStore = nullptr;
        OpenHeartRecharge = nullptr;
    }
};
