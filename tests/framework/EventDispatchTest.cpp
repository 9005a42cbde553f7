/*
 * Checks how events reach their handlers. Handlers register for an event at a priority level; a
 * send wraps its arguments in a record, finds the event's queue and runs the first level present
 * there, static handlers first, then those bound to components. Many tests register listeners that
 * append their names to a shared trace, send an event and compare the order. Others follow the
 * record's life: whether it is cancelled, terminated, kept or reused. A scene change is played by
 * UnloadDestroyedEventProcessor, which drops instance handlers but leaves their levels in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EventFixture.h"
#include "engine/Vector.h"

using namespace engine;

namespace {
// Global so that static handlers and components alike can write to it; the fixture's constructor
// empties it before each test.
std::vector<std::string> gTrace;
// Registered with the enumeration macro, so its values have names for the error text, but the
// manager does not accept it.
enum class NotAnEventType { A = 0, B = 1 };
}  // namespace
BRACKMOOR_ENUM(NotAnEventType, A, B)

// A handler-carrying component; what it does when called is set per test.
struct DispatchListener : Component {
    explicit DispatchListener(std::string name) : name(std::move(name)) {}
    std::string name;
    std::function<void()> onCall;
    EventPtr kept;

    void OnPlain() {
        gTrace.push_back(name);
        if (onCall) onCall();
    }
    void OnRecord(EventPtr record) {
        gTrace.push_back(name);
        // The record is stored before onCall runs, so that onCall can read it through kept.
        kept = std::move(record);
        if (onCall) onCall();
    }
};

class EventDispatchTest : public EventTest {
protected:
    EventDispatchTest() { gTrace.clear(); }
    DispatchListener* Listen(const std::string& name, int priority, GAME_EVENT event = GAME_EVENT::FINISH_BATTLE) {
        auto* l = GameObject::Create(name)->AddComponent<DispatchListener>(name);
        EventManager::Register<&DispatchListener::OnPlain>(l, event, priority);
        return l;
    }
    void ListenStatic(const std::string& name, int priority, GAME_EVENT event = GAME_EVENT::FINISH_BATTLE) {
        // The null owner makes this a static handler, which a scene change does not remove.
        EventManager::registerEventProcessor(nullptr, event, priority, [name](const EventPtr&) { gTrace.push_back(name); });
    }
    using Trace = std::vector<std::string>;
};

TEST_F(EventDispatchTest, OnlyTheFirstPresentLevelRuns) {
    Listen("average", EventManager::EVENT_AVERAGE_PRIORITY);
    Listen("first", EventManager::EVENT_FIRST_PRIORITY);
    Listen("first too", EventManager::EVENT_FIRST_PRIORITY);
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"first", "first too"}));

    // Static handlers run before the instance handlers of their level, and shadow later levels too.
    gTrace.clear();
    Listen("late", EventManager::EVENT_LAST_PRIORITY, GAME_EVENT::DIE_MONSTER);
    ListenStatic("static", EventManager::EVENT_NEXT_TO_LAST_PRIORITY, GAME_EVENT::DIE_MONSTER);
    Listen("instance", EventManager::EVENT_NEXT_TO_LAST_PRIORITY, GAME_EVENT::DIE_MONSTER);
    EventManager::performNewCommonEvent(GAME_EVENT::DIE_MONSTER);
    EXPECT_EQ(gTrace, (Trace{"static", "instance"}));
}

TEST_F(EventDispatchTest, PriorityOutsideTheLevelsIsClamped) {
    // 9 lands on the last level and -3 on the first, so the two sit on different levels and only
    // the second listener runs.
    Listen("low", 9);
    Listen("high", -3);
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"high"}));
}

TEST_F(EventDispatchTest, ALevelEmptiedByASceneChangeStillShadowsLaterLevels) {
    Listen("old scene", EventManager::EVENT_FIRST_PRIORITY);
    // The first level stays present though empty, so dispatch stops there: neither the average
    // level nor the static handler on the last one is reached.
    EventManager::UnloadDestroyedEventProcessor();
    Listen("new scene", EventManager::EVENT_AVERAGE_PRIORITY);
    ListenStatic("static", EventManager::EVENT_LAST_PRIORITY);
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_TRUE(gTrace.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventDispatchTest, SceneChangeDropsEveryInstanceHandlerButKeepsStaticOnes) {
    Listen("a", 0);
    Listen("b", 0, GAME_EVENT::DIE_ANIMAL);
    ListenStatic("static", 0);
    EventManager::UnloadDestroyedEventProcessor();
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EventManager::performNewCommonEvent(GAME_EVENT::DIE_ANIMAL);
    EXPECT_EQ(gTrace, (Trace{"static"}));
    auto queue = EventManager::FindQueue(33 + 47);
    ASSERT_TRUE(queue);
    // A present but empty level differs from an absent one: the optional still has a value.
    EXPECT_TRUE(queue->monitorList[0].has_value());
    EXPECT_TRUE(queue->monitorList[0]->empty());
    EXPECT_TRUE(log.Lines().empty()) << "dropped handlers are not reported as dead";
}

TEST_F(EventDispatchTest, AHandlerRaisingTheSameEventRunsANestedDispatchWithoutSkipsOrRepeats) {
    int depth = 0;
    Listen("one", 0);
    auto* two = Listen("two", 0);
    Listen("three", 0);
    // Only the first call nests. The outer walk pauses inside two, the inner one runs all three,
    // then the outer goes on with three, which is why three appears twice in a row.
    two->onCall = [&] {
        if (depth++ == 0) EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    };
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"one", "two", "one", "two", "three", "three"}));
}

TEST_F(EventDispatchTest, HandlersAddedDuringTheWalkAreCalledInTheSameDispatchOnce) {
    auto* first = Listen("first", 0);
    Listen("second", 0);
    bool added = false;
    // The walk must pick up entries appended behind it and survive the list's storage moving. The
    // flag keeps the second dispatch from adding again, so both make 2 + 40 = 42 calls.
    first->onCall = [&] {
        if (added) return;
        added = true;
        // Enough additions to move the list while the adding handler still runs.
        for (int i = 0; i < 40; ++i) Listen("new" + std::to_string(i), 0);
    };
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    ASSERT_EQ(gTrace.size(), 42u);
    EXPECT_EQ(gTrace[0], "first");
    EXPECT_EQ(gTrace[1], "second");
    for (int i = 0; i < 40; ++i) EXPECT_EQ(gTrace[2 + static_cast<std::size_t>(i)], "new" + std::to_string(i));

    gTrace.clear();
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace.size(), 42u);
}

TEST_F(EventDispatchTest, NestedDispatchSeesAHandlerAddedByTheOuterOne) {
    auto* first = Listen("first", 0);
    Listen("second", 0);
    bool done = false;
    // The inner walk gives first, second, added; the outer, still at its first entry, then
    // continues with second and added.
    first->onCall = [&] {
        if (done) return;
        done = true;
        Listen("added", 0);
        EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    };
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"first", "first", "second", "added", "second", "added"}));
}

TEST_F(EventDispatchTest, AStaticHandlerAddedWhileTheChainRunsWaitsForTheNextDispatch) {
    bool added = false;
    // Unlike the instance handlers, the static chain does not grow during a dispatch, so later is
    // first called by the second send.
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::FINISH_BATTLE, 0, [&](const EventPtr&) {
        gTrace.push_back("static");
        if (!added) {
            added = true;
            ListenStatic("later", 0);
        }
    });
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"static"}));
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"static", "static", "later"}));
}

TEST_F(EventDispatchTest, AHandlerOfADestroyedObjectIsSkippedAndReported) {
    auto* gone = Listen("Gone", 0);
    Listen("kept", 0);
    // The object is not freed until the next step, so its name can still be logged as the third
    // line.
    Destroy(&gone->gameObject());
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_EQ(gTrace, (Trace{"kept"}));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "Unregistered Destroyed Action Founded");
    // This line names the event, the record's type and the level.
    EXPECT_EQ(log.Lines()[1].text, "FINISH_BATTLE - Event_CommonEvent on 0");
    EXPECT_EQ(log.Lines()[2].text, "Gone");
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Message);

    // Once the object is freed only the first two lines remain; the entry stays until the scene changes.
    eng.Step();
    log.Clear();
    EventManager::performNewCommonEventArg(GAME_EVENT::FINISH_BATTLE, 3);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].text, "FINISH_BATTLE - Event_CommonEventArg on 0");
    EventManager::UnloadDestroyedEventProcessor();
    log.Clear();
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventDispatchTest, AHandlerWhoseComponentAloneWasDestroyedIsSkippedToo) {
    auto* gone = Listen("Holder", 2);
    // The object lives on; the destroyed component alone is enough to skip the handler, and its
    // level is reported as 2.
    Destroy(gone);
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_TRUE(gTrace.empty());
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].text, "FINISH_BATTLE - Event_CommonEvent on 2");
    EXPECT_EQ(log.Lines()[2].text, "Holder");
}

TEST_F(EventDispatchTest, ARecordKeptByAHandlerStaysValidAndUnchanged) {
    auto* l = GameObject::Create("keeper")->AddComponent<DispatchListener>("keeper");
    EventManager::Register<&DispatchListener::OnRecord>(l, GAME_EVENT::BATTLE_RECALL_SELF, 0);
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_SELF, "first");
    EventPtr first = l->kept;
    // The first record was not cancelled and is still live, so this send must use another one; the
    // cancel test below shows a terminated record being reused.
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_SELF, "second");
    ASSERT_TRUE(first && l->kept);
    EXPECT_NE(first, l->kept);
    EXPECT_EQ(std::static_pointer_cast<Event_CommonEventArg>(first)->arg1, "first");
    EXPECT_EQ(std::static_pointer_cast<Event_CommonEventArg>(l->kept)->arg1, "second");
}

TEST_F(EventDispatchTest, ASendInsideAHandlerNeverOverwritesTheRecordBeingDispatched) {
    auto* outer = GameObject::Create("outer")->AddComponent<DispatchListener>("outer");
    EventManager::Register<&DispatchListener::OnRecord>(outer, GAME_EVENT::MAIN_MOVE_TO_STORE, 0);
    Listen("inner", 0, GAME_EVENT::MAIN_OPEN_BEFORE_MOVE);
    std::string seenAfter;
    outer->onCall = [&] {
        // Both sends use the same record type, so writing into one shared record would turn the
        // outer 0.6 into 4.
        EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_OPEN_BEFORE_MOVE, "4");
        seenAfter = std::static_pointer_cast<Event_CommonEventArg>(outer->kept)->arg1;
    };
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_MOVE_TO_STORE, 0.6f);
    EXPECT_EQ(seenAfter, "0.6");
    EXPECT_EQ(gTrace, (Trace{"outer", "inner"}));
}

TEST_F(EventDispatchTest, AValueOfAnEnumerationThatIsNoEventTypeIsRefused) {
    EventManager::performNewCommonEvent(NotAnEventType::B);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Can't perform Event. type : B");
    // Registration refuses the same enumeration by returning null.
    EXPECT_EQ(EventManager::registerEventProcessor(nullptr, NotAnEventType::A, 0, [](const EventPtr&) {}), nullptr);
}

TEST_F(EventDispatchTest, AnEventNobodyRegisteredForDoesNothingAndLeavesTheRecordLive) {
    auto record = std::make_shared<Event_CommonEvent>(GAME_EVENT::USER_LEVEL_UP);
    EventManager::performEvent(record);
    EXPECT_FALSE(record->isDestroyed());
    EXPECT_TRUE(log.Lines().empty());

    // A queue without any level present terminates the record.
    auto handle = EventManager::registerEventProcessor(nullptr, GAME_EVENT::USER_LEVEL_UP, 1, [](const EventPtr&) {});
    // Unregistering the only handler leaves a queue whose level is absent, unlike a scene change,
    // which leaves an empty level present.
    EventManager::unregisterEventProcessor(33 + 9, 1, handle);
    EventManager::performEvent(record);
    EXPECT_TRUE(record->isDestroyed());
}

TEST_F(EventDispatchTest, ACancelledRecordIsTerminatedAfterItsLevelRanAndThenReused) {
    std::vector<EventPtr> seen;
    // Cancelling does not stop the level: the second handler still runs and sees a cancelled
    // record that is not yet destroyed. The record is terminated afterwards, so the second send
    // takes the same object again, although seen still holds it.
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::SETUP_TILES, 0, [&](const EventPtr& e) {
        seen.push_back(e);
        EXPECT_TRUE(e->cancel());
    });
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::SETUP_TILES, 0, [&](const EventPtr& e) {
        auto* record = dynamic_cast<Event_CommonEvent*>(e.get());
        EXPECT_FALSE(record->isDestroyed()) << "the level finishes before the record is terminated";
        EXPECT_TRUE(e->isCanceled());
    });
    EventManager::performNewCommonEventCancelable(GAME_EVENT::SETUP_TILES);
    EventManager::performNewCommonEventCancelable(GAME_EVENT::SETUP_TILES);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]) << "a terminated cached record is reused";
    EXPECT_TRUE(std::static_pointer_cast<Event_CommonEvent>(seen[1])->isDestroyed());
}

TEST_F(EventDispatchTest, CancelOnARecordThatCannotBeCancelledChangesNothing) {
    // Starts true so that the false expected below can only come from the handler's cancel call.
    bool answer = true;
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::SETUP_TILES, 0, [&](const EventPtr& e) { answer = e->cancel(); });
    auto record = std::make_shared<Event_CommonEvent>(GAME_EVENT::SETUP_TILES);
    EventManager::performEvent(record);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(record->isCanceled());
    EXPECT_FALSE(record->isDestroyed());
}

TEST_F(EventDispatchTest, SenderFormsFillTheArguments) {
    std::shared_ptr<Event_CommonEventArg> got;
    EventManager::registerEventProcessor(nullptr, GAME_EVENT::BATTLE_RECALL_TILES, 0, [&](const EventPtr& e) {
        got = std::dynamic_pointer_cast<Event_CommonEventArg>(e);
    });
    auto send = [&](auto&&... args) {
        // Cleared first, so that a send that reaches no handler cannot pass with the previous
        // record.
        got.reset();
        EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, args...);
        EXPECT_TRUE(got);
        return got;
    };
    auto r = send(7);
    EXPECT_EQ(r->arg1, "7");
    EXPECT_FALSE(r->arg2.has_value());
    r = send(int64_t{-12});
    EXPECT_EQ(r->arg1, "-12");
    // Floating-point numbers take a short decimal form: 0.1f becomes 0.1, and 0.0 becomes 0.
    r = send(0.1f);
    EXPECT_EQ(r->arg1, "0.1");
    r = send(0.0);
    EXPECT_EQ(r->arg1, "0");
    r = send("text");
    EXPECT_EQ(r->arg1, "text");
    // Numbers and strings become text in arg1; a vector leaves arg1 empty and travels in arg2 with
    // its type.
    r = send(Vector3{1, 2, 0});
    EXPECT_EQ(r->arg1, "");
    ASSERT_NE(std::any_cast<Vector3>(&r->arg2), nullptr);
    EXPECT_EQ(std::any_cast<Vector3>(r->arg2).y, 2);
    // A bool goes to arg2 as well rather than becoming a number in arg1.
    r = send(true);
    EXPECT_EQ(r->arg1, "");
    EXPECT_EQ(std::any_cast<bool>(r->arg2), true);
    // A null pointer fills neither argument.
    r = send(nullptr);
    EXPECT_EQ(r->arg1, "");
    EXPECT_FALSE(r->arg2.has_value());
    r = send("2", nullptr);
    EXPECT_EQ(r->arg1, "2");
    EXPECT_FALSE(r->arg2.has_value());
    // An any passed in is stored as it is, not wrapped in another: the cast goes straight to the
    // string.
    r = send(std::string("1"), std::any(std::string("card")));
    EXPECT_EQ(r->arg1, "1");
    EXPECT_EQ(std::any_cast<std::string>(r->arg2), "card");
}

TEST_F(EventDispatchTest, AFailingHandlerAbortsTheDispatchAndReachesTheSender) {
    auto* thrower = Listen("thrower", 0);
    Listen("after", 0);
    // The exception passes through the manager to the sender, so the next handler on the same
    // level is not called.
    thrower->onCall = [] { throw std::runtime_error("broken"); };
    EXPECT_THROW(EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE), std::runtime_error);
    EXPECT_EQ(gTrace, (Trace{"thrower"}));
}
