/*
 * Checks that the event enumerations share one unbroken run of numbers, 0 to 87.
 * EventAttributesLoader turns values into numbers, which are compared with fixed figures, so
 * inserting or removing a value shifts the later ones and fails here. The listing of
 * showEventTypes is held to the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/EventAttributesLoader.h"
#include "framework/EventTypes.h"

namespace {
enum class NotAnEventType { A = 0, B = 1 };
}
BRACKMOOR_ENUM(NotAnEventType, A, B)

TEST(EventNumbering, EachEnumerationStartsWhereThePreviousEnds) {
    struct Case {
        EventEnumValue value;
        uint32_t number;
    };
    const Case cases[] = {
        {EVENT_SYSTEM::EVENT_UNKNOWN, 0},
        {EVENT_SYSTEM::EVENT_SCENE_INITALIZE, 3},
        {EVENT_SYSTEM::EVENT_APPLICATION_SOUND_VOLUME_CHANGED, 20},
        {EVENT_USER_INPUT::EVENT_USER_BUTTON_CLICK, 21},
        {EVENT_COMMON_GUI::EVENT_COMMON_GUI_DATA_VIEW_APPLY, 25},
        {EVENT_COMMON_GUI::EVENT_COMMON_REQUEST_SHOW_MENU, 32},
        {GAME_EVENT::MAIN_OPENCLOSE_DIALOGS, 33},
        {GAME_EVENT::FINISH_BATTLE, 78},
        {GAME_EVENT::BATTLE_UPGRADE_SUMMON, 87},
    };
    for (const auto& c : cases) {
        // 99 is no expected answer, so a call that returns true without writing the number still
        // fails.
        uint32_t number = 99;
        EXPECT_TRUE(EventAttributesLoader::getEventTypeNumberFromEnum(c.value, number)) << c.value.Name();
        EXPECT_EQ(number, c.number) << c.value.Name();
    }
}

TEST(EventNumbering, GameEventHasItsFiftyFiveValues) {
    EXPECT_EQ(engine::EnumCount<GAME_EVENT>(), 55u);
    EXPECT_EQ(static_cast<int>(GAME_EVENT::FINISH_BATTLE), 45);
    EXPECT_EQ(engine::EnumName(GAME_EVENT::TUTORIAl_CHANGE_STAGE_LEVEL), "TUTORIAl_CHANGE_STAGE_LEVEL");
    EXPECT_EQ(static_cast<int>(GAME_EVENT::CREATE_COMPLETE_ANIMAL), 40);
    EXPECT_EQ(static_cast<int>(GAME_EVENT::BATTLE_RECALL_TILES), 51);
}

TEST(EventNumbering, NegativeValueCountsAsZeroAndStrayEnumerationsHaveNoNumber) {
    uint32_t number = 99;
    // -4 is clamped to index 0: GAME_EVENT starts at 33, so the number is 33, and parseEnum with a
    // start of 7 gives 7.
    EXPECT_TRUE(EventAttributesLoader::getEventTypeNumberFromEnum(static_cast<GAME_EVENT>(-4), number));
    EXPECT_EQ(number, 33u);
    EXPECT_EQ(EventAttributesLoader::parseEnum(static_cast<GAME_EVENT>(-4), 7), 7u);

    EXPECT_FALSE(EventAttributesLoader::getEventTypeNumberFromEnum(NotAnEventType::B, number));
    // The failed call replaces the earlier 33 with 0. Callers must go by the returned bool, as 0
    // is also the number of EVENT_UNKNOWN.
    EXPECT_EQ(number, 0u);
    EXPECT_FALSE(EventAttributesLoader::getEventTypeNumberFromEnum(EventEnumValue{}, number));
}

TEST(EventNumbering, ShowEventTypesListsEveryNumberWithItsName) {
    engine::Log::SetEchoLevel(99);
    engine::LogCapture log;
    EventAttributesLoader::showEventTypes();
    // 33 values before GAME_EVENT plus its 55 give 88 lines, and FINISH_BATTLE, index 45, stands
    // at 33 + 45 = 78.
    ASSERT_EQ(log.Lines().size(), 88u);
    EXPECT_EQ(log.Lines()[0].text, "0 : EVENT_UNKNOWN");
    EXPECT_EQ(log.Lines()[21].text, "21 : EVENT_USER_BUTTON_CLICK");
    EXPECT_EQ(log.Lines()[78].text, "78 : FINISH_BATTLE");
    EXPECT_EQ(log.Lines()[78].level, engine::LogLevel::Message);
}
