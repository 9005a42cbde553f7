/*
 * Tests how handlers get onto the static event bus and what they then receive.
 * RegistrationListener registers its methods in Awake, which runs as the component is added to a
 * GameObject. The tests then send records through the performNew functions, and the handlers
 * append to gCalls, whose content and order are compared. Refused registrations show up in the
 * captured log, as a null handle or as a missing queue. The bus outlives a single test, so the
 * fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include "EventFixture.h"

using namespace engine;

namespace {
// Kept at file scope so that handlers inside components and the tests can both reach it. The
// fixture constructor clears it, otherwise calls from an earlier test would be counted.
std::vector<std::string> gCalls;
enum class OtherEnum { X = 0 };
}  // namespace
BRACKMOOR_ENUM(OtherEnum, X)

// Declares its handlers the way game components do: one line each, in Awake.
struct RegistrationListener : Component {
    // The five handlers differ in parameter and return type, and Register adapts to each from the
    // method's own signature, so no record class is named here. The first two ask for
    // EVENT_FIRST_PRIORITY, the others take the default.
    void Awake() override {
        EventManager::Register<&RegistrationListener::FinishBattle>(this, GAME_EVENT::FINISH_BATTLE,
                                                                    EventManager::EVENT_FIRST_PRIORITY);
        EventManager::Register<&RegistrationListener::RecallTiles>(this, GAME_EVENT::BATTLE_RECALL_TILES,
                                                                   EventManager::EVENT_FIRST_PRIORITY);
        EventManager::Register<&RegistrationListener::AnyRecord>(this, GAME_EVENT::SETUP_TILES);
        EventManager::Register<&RegistrationListener::ByReference>(this, GAME_EVENT::DIE_ANIMAL);
        EventManager::Register<&RegistrationListener::CoFinish>(this, GAME_EVENT::DIE_MONSTER);
    }
    void FinishBattle() { gCalls.push_back("FinishBattle"); }
    void RecallTiles(std::shared_ptr<Event_CommonEventArg> record) {
        gCalls.push_back(record ? "RecallTiles " + record->arg1 : "RecallTiles null");
    }
    void AnyRecord(EventPtr record) { gCalls.push_back("AnyRecord " + record->eventType().Name()); }
    void ByReference(const std::shared_ptr<Event_CommonEvent>& record) {
        gCalls.push_back(record ? "ByReference" : "ByReference null");
    }
    // Runs up to co_await inside the performing call and goes on in a later frame. The record is
    // read only before the suspension.
    Routine CoFinish(EventPtr record) {
        gCalls.push_back("CoFinish begins " + record->eventType().Name());
        co_await NextFrame();
        gCalls.push_back("CoFinish resumed");
    }
    void Plain() { gCalls.push_back("Plain"); }
};

class EventRegistrationTest : public EventTest {
protected:
    EventRegistrationTest() { gCalls.clear(); }
    using Calls = std::vector<std::string>;
};

TEST_F(EventRegistrationTest, HandlerShapesReceiveWhatTheirParameterAsksFor) {
    GameObject::Create("listener")->AddComponent<RegistrationListener>();
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, "5");
    // A record of another class than the parameter's arrives as null.
    EventManager::performNewCommonEvent(GAME_EVENT::BATTLE_RECALL_TILES);
    // The EventPtr handler takes this record with an argument as it is. DIE_ANIMAL is then sent
    // twice: the plain record matches Event_CommonEvent, while the cancelable one does not and
    // arrives as null.
    EventManager::performNewCommonEventArg(GAME_EVENT::SETUP_TILES, 1);
    EventManager::performNewCommonEvent(GAME_EVENT::DIE_ANIMAL);
    EventManager::performNewCommonEventCancelable(GAME_EVENT::DIE_ANIMAL);
    EXPECT_EQ(gCalls, (Calls{"FinishBattle", "RecallTiles 5", "RecallTiles null", "AnyRecord SETUP_TILES",
                             "ByReference", "ByReference null"}));
}

TEST_F(EventRegistrationTest, AHandlerRoutineRunsOnItsComponentAndDiesWithIt) {
    auto* l = GameObject::Create("listener")->AddComponent<RegistrationListener>();
    EventManager::performNewCommonEvent(GAME_EVENT::DIE_MONSTER);
    // No Step has run yet, so the first half of the routine ran within the performing call.
    EXPECT_EQ(gCalls, (Calls{"CoFinish begins DIE_MONSTER"}));
    eng.Step();
    EXPECT_EQ(gCalls.back(), "CoFinish resumed");

    gCalls.clear();
    EventManager::performNewCommonEvent(GAME_EVENT::DIE_MONSTER);
    // The object dies while its routine is suspended. The resumption would be due in the first
    // Step, and a second one shows that it is not merely late.
    Destroy(&l->gameObject());
    eng.Step();
    eng.Step();
    EXPECT_EQ(gCalls, (Calls{"CoFinish begins DIE_MONSTER"}));
}

TEST_F(EventRegistrationTest, RegisteringTwiceCallsTwice) {
    auto* l = GameObject::Create("listener")->AddComponent<RegistrationListener>();
    EventManager::Register<&RegistrationListener::Plain>(l, GAME_EVENT::TUTORIAL_FINISH, 0);
    // An identical registration adds a second entry instead of replacing the first, so code that
    // may register again has to guard against double calls itself.
    EventManager::Register<&RegistrationListener::Plain>(l, GAME_EVENT::TUTORIAL_FINISH, 0);
    EventManager::performNewCommonEvent(GAME_EVENT::TUTORIAL_FINISH);
    EXPECT_EQ(gCalls, (Calls{"Plain", "Plain"}));
}

TEST_F(EventRegistrationTest, ARangeRegistersEveryValueFromFirstToLast) {
    auto* l = GameObject::Create("listener")->AddComponent<RegistrationListener>();
    // Both ends belong to the range: the first value, one between and the last give a call each,
    // while PROFILE_SHAMAN_ON_OFF gives none, which makes 3.
    EventManager::RegisterRange<&RegistrationListener::Plain>(l, GAME_EVENT::ADS_FINISH_GET_CHEST,
                                                              GAME_EVENT::ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE, 0);
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_GET_CHEST);
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_FREE_BEAD);
    EventManager::performNewCommonEvent(GAME_EVENT::ADS_FINISH_SPECIAL_DAILYREWARD_DOUBLE);
    EventManager::performNewCommonEvent(GAME_EVENT::PROFILE_SHAMAN_ON_OFF);
    EXPECT_EQ(gCalls.size(), 3u);
    // An event without a handler is no error and logs nothing.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventRegistrationTest, BadDeclarationsAreReportedAndRegisterNothing) {
    auto* l = GameObject::Create("listener")->AddComponent<RegistrationListener>();
    struct Case {
        std::function<void()> declare;
        std::string error;
    };
    // The range cases try a pair within GAME_EVENT that is refused, bounds from two different
    // enumerations, and an enumeration without event numbers. The last two hand Register a foreign
    // enumeration and an empty value. The lambdas delay each declaration until the loop has
    // cleared the log.
    const Case cases[] = {
        {[&] { EventManager::RegisterRange<&RegistrationListener::Plain>(l, GAME_EVENT::DIE_ANIMAL, GAME_EVENT::DIE_MONSTER, 0); },
         "Event handler multiple event type is invalid! - RegistrationListener.Plain"},
        {[&] { EventManager::RegisterRange<&RegistrationListener::Plain>(l, EVENT_COMMON_GUI::EVENT_COMMON_CHAT_SEND, GAME_EVENT::DIE_MONSTER, 0); },
         "Event handler multiple event type is invalid! - RegistrationListener.Plain"},
        {[&] { EventManager::RegisterRange<&RegistrationListener::Plain>(l, OtherEnum::X, OtherEnum::X, 0); },
         "Event handler multiple event type is invalid! - RegistrationListener.Plain"},
        {[&] { EventManager::Register<&RegistrationListener::Plain>(l, OtherEnum::X, 0); },
         "Event handler event type is not event type enum! - RegistrationListener.Plain"},
        {[&] { EventManager::Register<&RegistrationListener::Plain>(l, EventEnumValue{}, 0); },
         "Event handler attribute has an argument invalid! - RegistrationListener.Plain"},
    };
    for (const auto& c : cases) {
        log.Clear();
        c.declare();
        // A refused range is reported once, not once for each value in it.
        ASSERT_EQ(log.Lines().size(), 1u) << c.error;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, c.error);
    }
    // The refused calls asked for priority 0, so slot 0 of queues 79 and 80 must still be empty
    // although the queues themselves exist.
    for (uint32_t number : {33u + 46, 33u + 47}) {
        auto queue = EventManager::FindQueue(number);
        ASSERT_TRUE(queue);  // Awake's own handlers, at level 2
        EXPECT_FALSE(queue->monitorList[0].has_value()) << number;
    }
    // Number 64 has no queue, as no handler was accepted for it.
    EXPECT_EQ(EventManager::FindQueue(33 + 31), nullptr);
}

TEST_F(EventRegistrationTest, NothingRegistersForAComponentOrObjectAlreadyDestroyed) {
    auto object = GameObject::Create("listener");
    auto* l = object->AddComponent<RegistrationListener>();
    // No Step runs between this call and the attempts below, so a destroyed object is refused at
    // once and not just after the next frame.
    Destroy(object.get());
    EventManager::Register<&RegistrationListener::Plain>(l, GAME_EVENT::TUTORIAL_FINISH, 0);
    EXPECT_EQ(EventManager::FindQueue(33 + 31), nullptr);

    // A plain handler tied to a dead object is dropped rather than kept forever as a static one.
    auto handle = EventManager::registerEventProcessor(object.get(), GAME_EVENT::TUTORIAL_FINISH, 0,
                                                       [](const EventPtr&) { gCalls.push_back("static"); });
    EXPECT_EQ(handle, nullptr);
    EventManager::performNewCommonEvent(GAME_EVENT::TUTORIAL_FINISH);
    EXPECT_TRUE(gCalls.empty());
    // With neither an object nor a function the result is null as well.
    EXPECT_EQ(EventManager::registerEventProcessor(nullptr, GAME_EVENT::TUTORIAL_FINISH, 0, nullptr), nullptr);
}

TEST_F(EventRegistrationTest, TheManagerSetsItsInstanceAndDropsInstanceHandlersWhenEnabled) {
    GameObject::Create("listener")->AddComponent<RegistrationListener>();
    auto managerObject = GameObject::Create("EventManager");
    // Adding the manager drops the handlers bound to components, so the listener created before it
    // goes silent. Listeners that are to be heard must register after the manager is in place.
    auto* manager = managerObject->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance.Get(), manager);
    EventManager::performNewCommonEvent(GAME_EVENT::FINISH_BATTLE);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(log.Lines().empty());
    Destroy(managerObject.get());
    // Instance must not go on pointing at the destroyed manager, which is checked after one Step.
    eng.Step();
    EXPECT_EQ(EventManager::Instance.Get(), nullptr);
}
