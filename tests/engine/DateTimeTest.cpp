/*
 * Checks the calendar type: its parts, arithmetic, zone conversion, ISO 8601 text and the clock it
 * reads. The zone offset and the clock overrides are static state, so the fixture pins the zone
 * before each test and undoes its overrides afterwards. Equality of two times ignores their kind,
 * which is why the tests compare Kind, and sometimes Ticks, on their own. Expected local values
 * all follow from the +09:00 zone unless a test sets another.
 */
#include "engine/DateTime.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {
// Every test here runs in a fixed zone (+09:00) and, where it needs one, a fixed "now".
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { DateTime::SetLocalOffsetForTests(TimeSpan(9, 0, 0)); }
    // Runs even after a failed assertion, so a pinned zone or time does not leak into later tests.
    // It does not clear a source set with SetNowSource; a test that sets one has to remove it
    // itself.
    void TearDown() override {
        DateTime::SetLocalOffsetForTests(std::nullopt);
        DateTime::SetNowForTests(std::nullopt);
    }
};
}  // namespace

TEST_F(DateTimeTest, CalendarPartsAndDayOfWeek) {
    struct Case { int y, m, d; DayOfWeek dow; int dayOfYear; };
    // The table holds both ends of the range, the Unix epoch and leap years. For example 29
    // February 2000 is day 31 + 29 = 60, and 31 December 2024 is day 366.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday, 1},       {1970, 1, 1, DayOfWeek::Thursday, 1},
        {2000, 2, 29, DayOfWeek::Tuesday, 60}, {2026, 12, 27, DayOfWeek::Sunday, 361},
        {2024, 12, 31, DayOfWeek::Tuesday, 366}, {9999, 12, 31, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        DateTime date(c.y, c.m, c.d, 13, 45, 30);
        EXPECT_EQ(date.Year(), c.y);
        EXPECT_EQ(date.Month(), c.m);
        EXPECT_EQ(date.Day(), c.d);
        EXPECT_EQ(date.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(date.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(date.Hour(), 13);
        EXPECT_EQ(date.Minute(), 45);
        EXPECT_EQ(date.Second(), 30);
        // Date drops the time of day, so it must equal the same day built without one.
        EXPECT_EQ(date.Date(), DateTime(c.y, c.m, c.d));
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // Impossible parts throw instead of rolling over to the next day: 2023 has no 29 February, and
    // hour 24 is out of range. Stepping past the last instant throws as well.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticAndMonths) {
    DateTime start(2026, 1, 31, 23, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(start.AddHours(2), DateTime(2026, 2, 1, 1, 0, 0));
    // A day the target month lacks is pulled back to that month's last day, 28 February here and
    // the 29th in leap year 2024. The time of day is kept.
    EXPECT_EQ(start.AddMonths(1), DateTime(2026, 2, 28, 23, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    // Counting back three months from March crosses into the year before.
    EXPECT_EQ(DateTime(2026, 3, 15).AddMonths(-3), DateTime(2025, 12, 15));
    EXPECT_EQ(start.AddMonths(1).Kind(), DateTimeKind::Utc);
    // Fractions of a day count: half a day before 23:00 is 11:00.
    EXPECT_EQ(start.AddDays(-0.5), DateTime(2026, 1, 31, 11, 0, 0));
    // 1.0004 seconds is 1000.4 milliseconds, rounded to 1000. At 10,000 ticks a millisecond that
    // makes 10,000,000 ticks.
    EXPECT_EQ(start.AddSeconds(1.0004).Ticks() - start.Ticks(), 10'000'000);  // to the millisecond

    TimeSpan span = DateTime(2026, 1, 2, 3, 4, 5) - DateTime(2026, 1, 1);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 3);
    EXPECT_EQ(span.Minutes(), 4);
    EXPECT_EQ(span.Seconds(), 5);
    // The parts split the span into 1 day, 3:04:05, while the total counts the day as hours too:
    // 24 + 3 = 27 and a fraction.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 27 + 4 / 60.0 + 5 / 3600.0);
    // Parts of a negative span are cut toward zero and each carries the sign, so -90 seconds is -1
    // minute and -30 seconds, not -2 minutes and 30 seconds.
    EXPECT_EQ(TimeSpan::FromSeconds(-90).Minutes(), -1);
    EXPECT_EQ(TimeSpan::FromSeconds(-90).Seconds(), -30);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromDays(1) + TimeSpan::FromHours(2), TimeSpan(1, 2, 0, 0));
    EXPECT_LT(TimeSpan::FromSeconds(59), TimeSpan::FromMinutes(1));
    EXPECT_EQ((-TimeSpan::FromSeconds(3)).Duration(), TimeSpan::FromSeconds(3));
    // Comparison ignores the kind, as the game's runtime does.
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Local));
}

TEST_F(DateTimeTest, LocalAndUniversalWithAFixedOffset) {
    DateTime utc(2026, 12, 27, 20, 30, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // 20:30 plus nine hours passes midnight, so the date moves on as well.
    EXPECT_EQ(local, DateTime(2026, 12, 28, 5, 30, 0));
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // A value that is already local is returned unshifted; converting twice must not add the
    // offset twice.
    EXPECT_EQ(local.ToLocalTime(), local);
    // Unspecified counts as universal for ToLocalTime and as local for ToUniversalTime.
    DateTime unspecified(2026, 12, 27, 20, 30, 0);
    EXPECT_EQ(unspecified.ToLocalTime(), local);
    // Read as local, 20:30 loses nine hours and becomes 11:30.
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2026, 12, 27, 11, 30, 0));
    // The ends of the range clamp instead of failing.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
    // Nine hours before the first instant would be a negative tick count, so it stops at 0.
    EXPECT_EQ(DateTime().ToUniversalTime().Ticks(), 0);

    DateTime::SetNowForTests(utc);
    EXPECT_EQ(DateTime::UtcNow(), utc);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), local);
    // Today follows the local date: it is already the 28th here while UTC is still on the 27th.
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 28));
}

TEST_F(DateTimeTest, Iso8601TextRoundTrips) {
    struct Case { DateTime value; const char* text; };
    // The suffix carries the kind: Z for universal, the zone's offset for local, nothing for
    // unspecified. The seven decimals are single ticks, so 1234567 ticks print as .1234567 and
    // nothing is lost on the way back.
    const Case cases[] = {
        {DateTime(2026, 12, 27, 12, 0, 0, DateTimeKind::Utc), "2026-12-27T12:00:00.0000000Z"},
        {DateTime(2026, 12, 27, 12, 0, 0, DateTimeKind::Local), "2026-12-27T12:00:00.0000000+09:00"},
        {DateTime(2026, 12, 27, 12, 0, 0).AddTicks(1234567), "2026-12-27T12:00:00.1234567"},
        {DateTime(), "0001-01-01T00:00:00.0000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        DateTime back;
        ASSERT_TRUE(DateTime::TryParse(c.text, back)) << c.text;
        EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
    }
    // Both parts are negative so that they add up to five and a half hours behind; the text shows
    // a single sign.
    DateTime::SetLocalOffsetForTests(TimeSpan(-5, -30, 0));
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Local).ToIso8601(), "2026-01-01T00:00:00.0000000-05:30");
}

TEST_F(DateTimeTest, ParsesTheTextsTheGameReads) {
    struct Case { const char* text; bool ok; DateTime expected; DateTimeKind kind; };
    // Expected values with an offset are clock readings in the test zone. 12:00-0130 is 13:30
    // universal and so 22:30 local.
    const Case cases[] = {
        {"2026-12-27T12:00:00Z", true, DateTime(2026, 12, 27, 12, 0, 0), DateTimeKind::Utc},
        // An offset is converted to local time (+09:00 here).
        {"2026-12-27T12:00:00.1234567+09:00", true, DateTime(2026, 12, 27, 12, 0, 0).AddTicks(1234567), DateTimeKind::Local},
        {"2026-12-27T12:00:00+00:00", true, DateTime(2026, 12, 27, 21, 0, 0), DateTimeKind::Local},
        {"2026-12-27T12:00:00-0130", true, DateTime(2026, 12, 27, 22, 30, 0), DateTimeKind::Local},
        {"2026-12-27 12:00:00", true, DateTime(2026, 12, 27, 12, 0, 0), DateTimeKind::Unspecified},
        {"2026-12-27T12:00:00", true, DateTime(2026, 12, 27, 12, 0, 0), DateTimeKind::Unspecified},
        {"2026-12-27T12:00", true, DateTime(2026, 12, 27, 12, 0, 0), DateTimeKind::Unspecified},
        {" 2026-12-27 ", true, DateTime(2026, 12, 27), DateTimeKind::Unspecified},
        {"2026-12-27T12:00:00.5Z", true, DateTime(2026, 12, 27, 12, 0, 0, 500, DateTimeKind::Utc), DateTimeKind::Utc},
        {"2026-02-30T12:00:00", false, {}, {}},
        {"2026-12-27T25:00:00", false, {}, {}},
        {"2026-12-27T12:00:00+15:00", false, {}, {}},
        {"2026-12-27T12:00:00.Z", false, {}, {}},
        {"2026-12-27T12:00:00Zjunk", false, {}, {}},
        {"27/12/2026", false, {}, {}},
        {"", false, {}, {}},
        {"0001-01-01T00:00:00+01:00", false, {}, {}},  // before the first instant
    };
    for (const auto& c : cases) {
        // The preset date is a marker: a refused text must leave the caller's value as it was.
        DateTime value(2000, 1, 1);
        EXPECT_EQ(DateTime::TryParse(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.expected) << c.text;
            EXPECT_EQ(value.Kind(), c.kind) << c.text;
        } else {
            EXPECT_EQ(value, DateTime(2000, 1, 1)) << c.text;
        }
    }
}

TEST_F(DateTimeTest, ANowSourceSetsTheRunsClockUnderATimeFixedForTests) {
    const DateTime scripted(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc);
    // The lambda holds its own copy of the time, because the source is kept and called later.
    DateTime::SetNowSource([scripted] { return scripted; });
    EXPECT_EQ(DateTime::UtcNow(), scripted);
    DateTime::SetNowForTests(DateTime(2030, 1, 1, DateTimeKind::Utc));
    // A time fixed for tests wins over the source, which in turn replaces the real clock.
    EXPECT_EQ(DateTime::UtcNow().Year(), 2030);
    DateTime::SetNowForTests(std::nullopt);
    // The fixture does not undo the source, so it has to be removed here, or later tests would
    // read the scripted time.
    DateTime::SetNowSource(nullptr);
    EXPECT_NE(DateTime::UtcNow(), scripted);
}
