/*
 * Checks three small rules with tables of inputs and expected results: the text of a countdown,
 * whether two moments fall on different calendar days, and which speed class an attack delay
 * belongs to. The rows sit on or next to the boundaries, where a changed comparison would show
 * first.
 */
#include <gtest/gtest.h>

#include "framework/AttackSpeedType.h"
#include "framework/TimeSpanFormat.h"

using namespace engine;
using ExtensionComponents::FormatTimeSpan;

TEST(FormatTimeSpan, CountdownTexts) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Hours are the total of the span with days folded in, so 1 day and 2 hours show as 26 and 5
    // days as 120. Below one hour the hours field is left out. Fractions of a second are cut, not
    // rounded: 59,999 ms gives 00:59.
    const Case cases[] = {
        {TimeSpan(0, 7, 5), "07:05"},
        {TimeSpan(0, 0, 0), "00:00"},
        {TimeSpan(0, 59, 59), "59:59"},
        {TimeSpan(1, 0, 0), "01:00:00"},
        {TimeSpan(1, 2, 3, 9), "26:03:09"},
        {TimeSpan(1, 0, 5, 0), "24:05:00"},  // a day whose hours part is 0 still shows its hours
        {TimeSpan(4, 3, 0, 1), "99:00:01"},
        {TimeSpan(5, 0, 0, 0), "120:00:00"},
        {TimeSpan(0, 0, -65), "01:05"},  // no sign
        {TimeSpan::FromMilliseconds(59'999), "00:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimeSpan(c.span), c.text) << c.text;
}

TEST(FormatTimeSpan, FromWholeSeconds) {
    EXPECT_EQ(FormatTimeSpan(3599), "59:59");
    EXPECT_EQ(FormatTimeSpan(3600), "01:00:00");
    // One day plus 300 seconds is 24 hours and 5 minutes.
    EXPECT_EQ(FormatTimeSpan(86400 + 300), "24:05:00");
}

TEST(UpdateInitTime, ANewCalendarDayIgnoringTheTimeOfDay) {
    struct Case {
        DateTime current, compare;
        bool newDay;
    };
    // The third and fourth rows keep the day number and change only the month or year, so
    // comparing day numbers alone would fail. The last row shows that an earlier current date
    // counts as a different day too.
    const Case cases[] = {
        {DateTime(2026, 3, 4, 10, 0, 0), DateTime(2026, 3, 4, 9, 0, 0), false},
        {DateTime(2026, 3, 5, 0, 1, 0), DateTime(2026, 3, 4, 23, 59, 0), true},
        {DateTime(2026, 4, 4, 10, 0, 0), DateTime(2026, 3, 4, 10, 0, 0), true},
        {DateTime(2027, 3, 4, 10, 0, 0), DateTime(2026, 3, 4, 10, 0, 0), true},
        {DateTime(2026, 3, 4, 10, 0, 0), DateTime(2026, 3, 5, 10, 0, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionComponents::UpdateInitTime(c.current, c.compare), c.newDay) << c.current.ToIso8601();
}

TEST(GetAttackSpeedType, ClassBoundaries) {
    struct Case {
        float delay;
        AttackSpeedType type;
    };
    // Each lower bound belongs to the slower class: 1.6, 2.1, 2.6 and 3.6 start a new one, while
    // 1.59, 2.09 and 3.59 still fall in the one before.
    const Case cases[] = {
        {0.5f, AttackSpeedType::VeryFast}, {1.59f, AttackSpeedType::VeryFast}, {1.6f, AttackSpeedType::Fast},
        {2.09f, AttackSpeedType::Fast},    {2.1f, AttackSpeedType::Normal},    {2.6f, AttackSpeedType::Slow},
        {3.59f, AttackSpeedType::Slow},    {3.6f, AttackSpeedType::VerySlow},  {9.0f, AttackSpeedType::VerySlow},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtensionComponents::GetAttackSpeedType(c.delay), c.type) << c.delay;
}
