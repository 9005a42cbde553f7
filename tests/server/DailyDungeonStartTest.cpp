// "StartDailyDungeonBattle" over the sample tables: one dungeon per weekday (Sunday 1000,
// Monday 1010, Tuesday 1020 ... level rows one apart), DailyDungeonOpenLevel 3, three plays a
// day, a level-0 row costs 1 heart. The weekday is the player's, by the offset of the last daily
// update's date.
#include "BattleFixture.h"
#include "server/PlayerWeekday.h"

namespace {

class DailyDungeonStartTest : public BattleFixture {
protected:
    static constexpr int kSunday = 1000, kMonday = 1010, kTuesday = 1020, kThursday = 1040;
    // Tuesday noon less two days is Sunday noon, and eight hours more give 20:00.
    static constexpr int64_t kSundayEvening = kNoon - 2 * kDay + 8 * 3600;   // 2026-03-08 20:00 UTC
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        // Level 3 just meets DailyDungeonOpenLevel, so the other tests are not stopped by the
        // level check.
        SetStatistic("PlayerLevel", 3);
    }
    static json Body(int dungeonId) { return {{"dailyDungeonId", dungeonId}}; }
};
BACKEND_TEST_ON_BOTH_ENGINES(DailyDungeonStartTest);

// A row that breaks one check often breaks the later ones too, and the code it gets tells which
// check ran first. Thursday's dungeon with level 2, no plays and no hearts has four faults and
// must answer for the level; at level 3 the same request answers for the weekday.
TEST_P(DailyDungeonStartTest, TheChecksRunInOrderAndARefusalSpendsNothing) {
    // kNoon is a Tuesday.
    struct Case {
        json body;
        // A negative number of plays counts as none, as the row with -1 shows.
        int64_t level, plays, hearts;
        int code;
    } cases[] = {
        {json::object(), 3, 3, 5, GameError::ERR_CHECK_CONDITION},
        {{{"dailyDungeonId", "1020"}}, 3, 3, 5, GameError::ERR_CHECK_CONDITION},
        {{{"dailyDungeonId", 1020.5}}, 3, 3, 5, GameError::ERR_CHECK_CONDITION},
        {Body(999), 3, 3, 5, GameError::ERR_CHECK_CONDITION},
        {Body(kThursday), 2, 0, 0, GameError::ERR_CHECK_CONDITION},            // the level first
        {Body(kThursday), 3, 0, 0, GameError::ERR_NOT_AVAILABLE_YET},          // then the weekday
        {Body(kTuesday), 3, 0, 0, GameError::ERR_DAILYDUNGEON_COUNT_ZERO},     // then the plays
        {Body(kTuesday), 3, -1, 5, GameError::ERR_DAILYDUNGEON_COUNT_ZERO},
        {Body(kTuesday), 3, 1, 0, GameError::ERR_NOT_ENOUGH_HEART},            // then the hearts
        {Body(kTuesday + 2), 3, 1, 2, GameError::ERR_NOT_ENOUGH_HEART},        // the hard row costs 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump() + " level " + std::to_string(c.level));
        // Level, plays and hearts are set anew for each row, so the rows do not depend on their
        // order.
        SetStatistic("PlayerLevel", c.level);
        Store("DailyDungeonRemainCount", c.plays);
        SetCurrency("HE", c.hearts);
        ExpectRefused("StartDailyDungeonBattle", c.body, c.code);
    }
}

TEST_P(DailyDungeonStartTest, AStartTakesTheHeartsAndAPlayOnceEvenWhenResent) {
    SetCurrency("HE", 1);   // exactly the row's cost
    json reply = Result(Cloud(mPlayer, "StartDailyDungeonBattle", Body(kTuesday), "start-1"));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["Heart"], 0);
    EXPECT_TRUE(reply.contains("DailyQuest"));
    EXPECT_EQ(reply["Achievement"]["1041"]["Point"], 1) << "a daily-dungeon try";
    EXPECT_EQ(UserData("DailyDungeonRemainCount"), 2) << "the play is taken at the start";
    // The first start used the only heart, so a second run would have been refused. The equal
    // reply is the cached one, and neither the play nor the heart is taken twice.
    EXPECT_EQ(Result(Cloud(mPlayer, "StartDailyDungeonBattle", Body(kTuesday), "start-1")), reply);
    EXPECT_EQ(UserData("DailyDungeonRemainCount"), 2);
    EXPECT_EQ(Currency("HE"), 0);
    EXPECT_EQ(GameErrorOf(Run("EndDailyDungeonBattle", {{"dailyDungeonId", kTuesday}, {"clear", false}})), 0)
        << "the start opened the battle";
    EXPECT_EQ(UserData("DailyDungeonRemainCount"), 2) << "a lost battle takes no second play";
}

TEST_P(DailyDungeonStartTest, TheWeekdayIsThePlayersByTheOffsetOfTheLastDailyUpdate) {
    struct Case {
        const char* what;
        int64_t now;
        // Held as JSON and not as a string so that a row can send a number as its date.
        json date;
        // opens is the dungeon of the player's own weekday. In the rows with an offset, refused is
        // the dungeon of the UTC weekday, so a server that ignored the offset would fail both
        // checks.
        int opens, refused;
    } cases[] = {
        {"+09:00 on Sunday 20:00 UTC is Monday", kSundayEvening, "2026-03-09T05:00:00.0000000+09:00", kMonday, kSunday},
        {"no offset is UTC", kSundayEvening, "2026-03-08T20:00:00", kSunday, kMonday},
        {"an unreadable date is UTC", kSundayEvening, "tomorrow", kSunday, kMonday},
        {"a date that is no text is UTC", kSundayEvening, 20260309, kSunday, kMonday},
        {"-05:00 on Tuesday 02:00 UTC is Monday", kNoon - 10 * 3600, "2026-03-09T21:00:00-05:00", kMonday, kTuesday},
        {"+14:00 on Sunday 12:00 UTC is Monday", kSundayEvening - 8 * 3600, "2026-03-09T02:00:00+14:00", kMonday, kSunday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock gives the moment and the date's offset moves it: Sunday 20:00 UTC plus 9 hours
        // is Monday 05:00, and Tuesday 02:00 UTC less 5 hours is Monday 21:00.
        mClock->Set(c.now);
        Store("DailyResetDay", 0);   // a day long past: this update is the day's first
        ASSERT_EQ(GameErrorOf(Run("UpdateInit", {{"date", c.date}})), 0);
        // More hearts than one start needs, so only the weekday can decide between the two
        // requests.
        SetCurrency("HE", 10);
        ExpectRefused("StartDailyDungeonBattle", Body(c.refused), GameError::ERR_NOT_AVAILABLE_YET);
        EXPECT_EQ(GameErrorOf(Run("StartDailyDungeonBattle", Body(c.opens))), 0);
    }
}

TEST(PlayerWeekday, TheOffsetIsReadFromTheEndOfTheDateAndClamped) {
    struct Case {
        // An offset counts only when it follows a time. The "-01" that ends a bare date is not
        // read as one, and "+09:00" alone gives 0, as do text, null and numbers that hold no date.
        nlohmann::json date;
        // Minutes east of UTC, with the sign applied to hours and minutes alike: -05:30 is -(5 *
        // 60 + 30) = -330. The result is held between -12 and +14 hours, so +15:00 becomes 840 and
        // -13:00 becomes -720.
        int minutes;
    } cases[] = {
        {"2026-03-01T10:30:00.0000000+09:00", 540},
        {"2026-03-01T10:30:00+0930", 570},
        {"2026-03-01T10:30:00-05:30", -330},
        {"2026-03-01T10:30:00Z", 0},
        {"2026-03-01T10:30:00", 0},
        {"2026-03-01", 0},
        {"+09:00", 0},
        {"2026-03-01T10:30:00+15:00", 14 * 60},
        {"2026-03-01T10:30:00-13:00", -12 * 60},
        {"", 0},
        {nullptr, 0},
        {540, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(server::UtcOffsetMinutesOf(c.date), c.minutes) << c.date.dump();
}

}  // namespace
