/*
 * Runs an answer's Apply and waits only if its coroutine is unfinished.
 */
#include "lobby/LobbyCalls.h"

namespace LobbyCalls {

engine::Routine CoApply(std::shared_ptr<ResponseBase> answer) {
    if (!answer) co_return;
    engine::Coroutine cards = answer->Apply();
    if (!cards.IsDone()) co_await cards;
}

}  // namespace LobbyCalls
