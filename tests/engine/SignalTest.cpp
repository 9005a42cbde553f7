/*
 * Checks that listeners are called in the order they were added, and that the list may be changed
 * by a listener while Invoke is walking it. Each test records its calls in locals captured by
 * reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Signal.h"

using engine::Signal;

TEST(Signal, CallsInOrderAndRemovesById) {
    Signal<int> s;
    std::vector<std::string> calls;
    s.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    int b = s.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    s.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
    s.Invoke(1);
    s.RemoveListener(b);
    s.Invoke(2);
    s.RemoveAllListeners();
    s.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Signal, ListenersChangingTheListDuringInvoke) {
    Signal<> s;
    std::vector<std::string> calls;
    // Declared ahead of the listener that captures it by reference, since its id is assigned only
    // after that listener is added.
    int second = 0;
    // The first removes itself and the second, and adds a new one.
    int first = 0;
    first = s.AddListener([&] {
        calls.push_back("first");
        s.RemoveListener(first);
        s.RemoveListener(second);
        s.AddListener([&] { calls.push_back("added"); });
    });
    second = s.AddListener([&] { calls.push_back("second"); });
    s.AddListener([&] { calls.push_back("third"); });
    s.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));  // removed: not called; added: next time
    calls.clear();
    s.Invoke();
    // The third listener keeps its place and the one added during the first Invoke follows it.
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
}

TEST(Signal, ClearingEverythingFromInsideIsSafe) {
    Signal<> s;
    int calls = 0;
    s.AddListener([&] {
        ++calls;
        s.RemoveAllListeners();
    });
    s.AddListener([&] { ++calls; });
    s.Invoke();
    s.Invoke();
    // The second listener was removed before its turn, and the second Invoke found an empty list.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.ListenerCount(), 0u);
}
