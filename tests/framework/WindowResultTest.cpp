/*
 * Checks the result object that a window's opener waits on: a coroutine awaits it, Done stores a
 * value, and the waiter goes on at a later engine step, not inside Done.
 */
#include "framework/WindowResult.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

using namespace engine;

namespace {
// An empty component, needed only because a coroutine is started on one.
struct Opener : Component {};

// The shared pointer is taken by value, so the coroutine keeps the result alive while suspended.
// The two raw pointers must outlive the coroutine.
Routine CoAsk(std::shared_ptr<WindowResult<int>> result, int* seen, uint64_t* frame) {
    co_await result;
    *seen = result->Value;
    *frame = Time::FrameCount();
}
}  // namespace

TEST(WindowResult, ValueIsDefaultUntilDoneAndTheWaiterSeesItNextFrame) {
    Engine eng;
    auto* opener = GameObject::Create("opener")->AddComponent<Opener>();
    auto result = WindowResult<int>::Make();
    EXPECT_EQ(result->Value, 0);
    int seen = -1;
    uint64_t frame = 0;
    opener->StartCoroutine(CoAsk(result, &seen, &frame));
    eng.Step();
    eng.Step();
    EXPECT_EQ(seen, -1);
    // Two steps have passed, so the waiter resumes in the third. Both calls come before it, which
    // is why it sees 9 and frame 3.
    result->Done(7);
    result->Done(9);  // a second Done overwrites
    EXPECT_EQ(seen, -1);  // never within Done
    eng.Step();
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(frame, 3u);
}

TEST(WindowResult, AlreadyDoneResultContinuesAtTheNextResumption) {
    Engine eng;
    auto* opener = GameObject::Create("opener")->AddComponent<Opener>();
    auto result = WindowResult<int>::Make();
    result->Done(4);
    int seen = -1;
    uint64_t frame = 0;
    opener->StartCoroutine(CoAsk(result, &seen, &frame));
    // Even a finished result does not let the coroutine run through within StartCoroutine.
    EXPECT_EQ(seen, -1);
    eng.Step();
    EXPECT_EQ(seen, 4);
}

TEST(WindowResult, PlainResultIsOnlyDone) {
    auto result = WindowResult<>::Make();
    EXPECT_TRUE(result->KeepWaiting());
    result->Done();
    EXPECT_FALSE(result->KeepWaiting());
}

TEST(WindowResult, RenewingCompletesTheEarlierOpenersResult) {
    std::shared_ptr<WindowResult<>> slot;
    // An empty slot is accepted and simply receives a new result.
    RenewWindowResult(slot);
    // This second owner keeps the earlier result alive once the slot is replaced. Renewing marks
    // it done, so a coroutine awaiting it is not left waiting.
    auto first = slot;
    RenewWindowResult(slot);
    EXPECT_TRUE(first->IsDone);
    EXPECT_FALSE(slot->IsDone);
    EXPECT_NE(first, slot);
}
