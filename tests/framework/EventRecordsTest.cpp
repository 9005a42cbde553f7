/*
 * Exercises the event records on their own, without sending them. A record is built, filled,
 * brought into another state and then passed through reuse, which must leave no trace of the
 * former event, since a leftover argument or flag would otherwise show up in the next one.
 */
#include <gtest/gtest.h>

#include "framework/EventRecords.h"
#include "framework/EventUserRecords.h"

TEST(EventRecords, ReuseBringsARecordBackWithDefaultArguments) {
    Event_CommonEventArgIntCancelable record(GAME_EVENT::SETUP_TILES);
    record.setArg1("x").setArg2(4).setArg3(std::any(1.5));
    EXPECT_TRUE(record.cancel());
    record.terminate(true);
    EXPECT_TRUE(record.isDestroyed());

    // The flags are cleared along with the arguments: "x", 4 and 1.5 fall back to an empty string,
    // 0 and an empty any.
    record.reuse(GAME_EVENT::DIE_ANIMAL);
    EXPECT_FALSE(record.isDestroyed());
    EXPECT_FALSE(record.isCanceled());
    EXPECT_TRUE(record.eventType().Is(GAME_EVENT::DIE_ANIMAL));
    EXPECT_EQ(record.arg1, "");
    EXPECT_EQ(record.arg2, 0);
    EXPECT_FALSE(record.arg3.has_value());
    EXPECT_EQ(EventRecordClassName(record), "Event_CommonEventArgIntCancelable");
}

TEST(EventRecords, NoRecordIsDelayableSoLocksNeverCount) {
    Event_CommonEvent record(GAME_EVENT::SETUP_TILES);
    record.getLock();
    // The lock taken above does not make the record delaying. Shelving is a separate state that
    // works regardless of that lock.
    EXPECT_FALSE(record.isDelaying());
    record.shelve();
    EXPECT_TRUE(record.isShelved());
    record.resume();
    EXPECT_FALSE(record.isShelved());
}

TEST(EventRecords, UserEventsCarryTheirUserAndResetTheirArguments) {
    Event_CommonUserEventObjectIntSet record(GAME_EVENT::SETUP_TILES, 12, true);
    record.setArg1(3).setArg2(std::any(2)).setArg3(4).setArg4(5).setArg5(6);
    EXPECT_TRUE(record.isCancelable());
    EXPECT_TRUE(record.isEqualsUser(12));
    // User 12 and the cancelable setting are both replaced, so the cancel below is refused and
    // returns false.
    record.reuse(GAME_EVENT::DIE_ANIMAL, 7, false);
    EXPECT_EQ(record.getUserID(), 7);
    EXPECT_FALSE(record.isCancelable());
    EXPECT_FALSE(record.cancel());
    EXPECT_EQ(record.arg1, 0);
    EXPECT_FALSE(record.arg2.has_value());
    EXPECT_EQ(record.arg3 + record.arg4 + record.arg5, 0);

    Event_CommonUserEventString text(GAME_EVENT::SETUP_TILES, 1, false);
    text.setArg2("abc");
    text.reuse(GAME_EVENT::SETUP_TILES, 1, false);
    EXPECT_EQ(text.arg2, "");
}

TEST(EventRecords, FocusAndDumpRecords) {
    Event_ApplicationFocusChanged focus;
    EXPECT_TRUE(focus.isLostFocus());
    // A new record starts as focus lost; passing true turns it into focus gained.
    EXPECT_TRUE(focus.reuse(true).isGotFocus());
    EXPECT_TRUE(focus.eventType().Is(EVENT_SYSTEM::EVENT_APPLICATION_FOCUS_CHANGED));

    Event_DumpInfo dump;
    dump.addLine("a");
    dump.addLine("b");
    // The separator follows each line, the last one too.
    EXPECT_EQ(dump.print("\r\n"), "a\r\nb\r\n");
    EXPECT_TRUE(dump.eventType().Is(EVENT_SYSTEM::EVENT_APPLICATION_REQUEST_DUMP_INFO));
}
