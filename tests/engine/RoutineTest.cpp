/*
 * Runs small coroutines on a Host component and checks when they advance and how they end.
 * StartCoroutine runs a body up to its first wait; after that each engine frame may resume it. The
 * routines write into a Trace or count ticks through pointers, so these targets must outlive the
 * routine. Tests then step frames and compare what was recorded, covering waits, nesting,
 * exceptions, stopping and the death of the owning object.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Routine.h"

using namespace engine;

namespace {
struct Host : Component {};

struct Trace {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

Routine CoSteps(Trace* t) {
    t->Add("start");
    co_await NextFrame();
    t->Add("after frame");
    co_await WaitForSeconds(0.5f);
    t->Add("after wait");
}

// Its destructor reports through the pointer, which makes the destruction of a coroutine's frame
// visible from outside.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

// The loop has no exit, so the sentinel can fire only when the suspended coroutine is destroyed.
Routine CoForever(bool* destroyed, int* ticks) {
    Sentinel s{destroyed};
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

Routine CoChild(Trace* t) {
    t->Add("child start");
    co_await WaitForSeconds(0.1f);
    // The frame number after the @ lets a test check that two routines moved on in the same frame.
    t->Add("child end@" + std::to_string(Time::FrameCount()));
}

Routine CoParent(Trace* t) {
    t->Add("parent start");
    co_await CoChild(t);
    t->Add("parent resumed@" + std::to_string(Time::FrameCount()));
}

// The wait puts the throw in a later frame, outside the StartCoroutine call.
Routine CoThrows(Trace* t) {
    t->Add("thrower");
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Routine CoTicker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}
}  // namespace

class RoutineTest : public EngineTest {
protected:
    GameObjectPtr object = GameObject::Create("host");
    // Initialised from object, so it has to stay declared after it.
    Host* host = object->AddComponent<Host>();
    Trace trace;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    host->StartCoroutine(CoSteps(&trace));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(trace.lines.back(), "after frame");
    // A frame is 1/60 s here, so 29 of them fall just short of the 0.5 s wait and the next one
    // completes it.
    Frames(29);  // 0.483 s of scaled time
    EXPECT_EQ(trace.lines.back(), "after frame");
    Frames(1);
    EXPECT_EQ(trace.lines.back(), "after wait");
}

TEST_F(RoutineTest, ScaledWaitStopsAtTimeScaleZeroButRealtimeWaitGoesOn) {
    bool scaledDone = false, realDone = false;
    // Static functions take their state as parameters, which are kept in the coroutine frame; a
    // lambda's captures would live in the lambda object instead.
    struct R {
        static Routine Scaled(bool* done) {
            co_await WaitForSeconds(0.2f);
            *done = true;
        }
        static Routine Real(bool* done) {
            co_await WaitForSecondsRealtime(0.2f);
            *done = true;
        }
    };
    Time::SetTimeScale(0);
    host->StartCoroutine(R::Scaled(&scaledDone));
    host->StartCoroutine(R::Real(&realDone));
    Frames(30);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    // The scaled wait gained nothing while the scale was 0, so it needs its full 0.2 s now: 13
    // frames give about 0.217 s.
    Frames(13);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, DiesWithItsObjectAndItsLocalsAreDestroyed) {
    struct Case {
        const char* how;
        void (*end)(GameObject&);
    };
    const Case cases[] = {
        {"destroyed", [](GameObject& o) { Destroy(&o); }},
        {"deactivated", [](GameObject& o) { o.SetActive(false); }},
        {"parent deactivated", [](GameObject& o) { o.Parent()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        auto parent = GameObject::Create("parent");
        auto child = GameObject::Create("child", parent.get());
        auto* h = child->AddComponent<Host>();
        bool destroyed = false;
        int ticks = 0;
        h->StartCoroutine(CoForever(&destroyed, &ticks));
        Frames(2);
        // One tick at the start and one for each of the two frames.
        EXPECT_EQ(ticks, 3) << c.how;
        c.end(*child);
        // Checked before another frame runs: the coroutine must be gone as soon as its object is
        // ended, not at the next update.
        EXPECT_TRUE(destroyed) << c.how;
        Frames(2);
        EXPECT_EQ(ticks, 3) << c.how;
        Destroy(parent.get());
    }
}

TEST_F(RoutineTest, ParentResumesInTheFrameTheChildEnds) {
    host->StartCoroutine(CoParent(&trace));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent start", "child start"}));
    // Ten frames are about 0.167 s, enough for the child's 0.1 s wait.
    Frames(10);
    ASSERT_EQ(trace.lines.size(), 4u);
    std::string childEnd = trace.lines[2], parentResumed = trace.lines[3];
    EXPECT_EQ(childEnd.substr(childEnd.find('@')), parentResumed.substr(parentResumed.find('@')));
}

TEST_F(RoutineTest, AwaitingAStartedCoroutineResumesTheFrameItEnds) {
    struct R {
        // Started first, so it is walked before the routine it waits on.
        static Routine Waiter(Host* other, Trace* t) {
            co_await NextFrame();
            Coroutine c = other->StartCoroutine(CoChild(t));
            co_await c;
            t->Add("waiter@" + std::to_string(Time::FrameCount()));
        }
    };
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    host->StartCoroutine(R::Waiter(other, &trace));
    Frames(12);
    ASSERT_EQ(trace.lines.size(), 3u);
    EXPECT_EQ(trace.lines[1].substr(trace.lines[1].find('@')), trace.lines[2].substr(trace.lines[2].find('@')));
    EXPECT_TRUE(Coroutine().IsDone());  // a null handle counts as done
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    int ticks = 0;
    Coroutine bad = host->StartCoroutine(CoThrows(&trace));
    host->StartCoroutine(CoTicker(&ticks));
    Frames(3);
    EXPECT_TRUE(bad.IsDone());
    EXPECT_TRUE(bad.Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    // The ticker ran once at the start and in each of the 3 frames, so the exception in the other
    // routine did not cost it a turn.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, ChildExceptionReachesTheParentWhichMayCatchIt) {
    struct R {
        static Routine Parent(Trace* t) {
            try {
                // The child's exception surfaces at this co_await, once the child has resumed from
                // its own wait and thrown.
                co_await CoThrows(t);
            } catch (const std::exception& e) {
                t->Add(std::string("caught ") + e.what());
            }
        }
    };
    host->StartCoroutine(R::Parent(&trace));
    Frames(2);
    EXPECT_EQ(trace.lines.back(), "caught boom");
}

TEST_F(RoutineTest, StopCoroutineAndStoppingItselfFromInside) {
    int ticks = 0;
    Coroutine c = host->StartCoroutine(CoTicker(&ticks));
    Frames(1);
    host->StopCoroutine(c);
    EXPECT_TRUE(c.IsDone());
    Frames(2);
    // The start and the single frame before the stop make 2; the later frames add nothing.
    EXPECT_EQ(ticks, 2);

    struct R {
        static Routine SelfDestroy(Host* h, Trace* t) {
            co_await NextFrame();
            // The routine is running inside the object it destroys, so its frame has to last until
            // it suspends again; the second wait is where it ends.
            Destroy(&h->gameObject());
            t->Add("still running until the next wait");
            co_await NextFrame();
            t->Add("never");
        }
    };
    host->StartCoroutine(R::SelfDestroy(host, &trace));
    Frames(3);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"still running until the next wait"}));
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    LogCapture log;
    object->SetActive(false);
    Coroutine c = host->StartCoroutine(CoSteps(&trace));
    EXPECT_TRUE(c.IsDone());
    // The empty trace shows that the body did not run even up to its first wait.
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileAreAskedFromTheNextFrame) {
    int flag = 0;
    struct R {
        static Routine Until(int* f, Trace* t) {
            co_await WaitUntil([f] { return *f == 1; });
            t->Add("until");
            co_await WaitWhile([f] { return *f == 1; });
            t->Add("while");
        }
    };
    host->StartCoroutine(R::Until(&flag, &trace));
    Frames(3);
    EXPECT_TRUE(trace.lines.empty());
    // With the flag at 1 the first wait ends and the second begins to hold, so it takes the change
    // back to 0 to finish the routine.
    flag = 1;
    Frames(1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"until"}));
    flag = 0;
    Frames(1);
    EXPECT_EQ(trace.lines.back(), "while");
}

TEST_F(RoutineTest, ANamedPredicateKeepsWhatItCapturesAlive) {
    auto held = std::make_shared<int>(1);
    struct R {
        static Routine Waiter(std::shared_ptr<int> value) {
            auto ready = [value] { return *value == 2; };
            // The predicate is a named local passed to the wait, and its captured pointer has to
            // remain valid across the frames in between.
            co_await WaitUntil(ready);
        }
    };
    host->StartCoroutine(R::Waiter(held));
    Frames(2);
    *held = 2;
    Frames(2);
    // Both too few and too many releases would show here: a leaked copy leaves the count above 1.
    EXPECT_EQ(held.use_count(), 1);  // the routine ended and released exactly its own references
}
