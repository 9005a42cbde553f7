/*
 * Overwrites the model's hearts with the answered total; without either, nothing changes.
 */
#include "modes/InfiniteWaveCalls.h"

#include "backend/UserManager.h"

engine::Coroutine ResponseStartInfiniteWave::Apply() {
    if (auto* model = UserManager::Instance.Get(); model && Heart) model->Currency.Heart = *Heart;
    return {};
}
