// Calendar dates and time spans counted in ticks of 100 ns, as the game's runtime counts them:
// a DateTime is the ticks since 0001-01-01 00:00:00 plus a kind (universal, local, or unspecified).
// Comparisons and differences use the ticks only, whatever the kinds.
//
// "Now" and the machine's time zone can be fixed for tests (SetNowForTests, SetLocalOffsetForTests).
// Constructors and Add… throw std::out_of_range for a result outside 0001-01-01 .. 9999-12-31;
// ToLocalTime and ToUniversalTime clamp to that range instead.
#pragma once
#include <compare>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : mTicks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : mTicks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : mTicks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest millisecond, as the game's runtime does.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const { return mTicks; }
    // Components truncate toward zero: -90 s is 0 hours, -1 minutes, -30 seconds.
    constexpr int Days() const { return static_cast<int>(mTicks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(mTicks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(mTicks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(mTicks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(mTicks / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(mTicks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(mTicks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(mTicks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(mTicks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(mTicks) / TicksPerMillisecond; }
    constexpr TimeSpan Duration() const { return TimeSpan(mTicks < 0 ? -mTicks : mTicks); }

    constexpr TimeSpan operator-() const { return TimeSpan(-mTicks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(mTicks + other.mTicks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(mTicks - other.mTicks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { mTicks += other.mTicks; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan other) { mTicks -= other.mTicks; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t mTicks = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;  // 0001-01-01 00:00:00, unspecified
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UtcNow();
    static DateTime Now();    // local
    static DateTime Today();  // local midnight
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.mTicks, kind); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Tests fix the clock (a universal time) and the local zone's offset; nullopt restores the machine's.
    static void SetNowForTests(std::optional<DateTime> utcNow);
    // A run that must repeat (a scripted run against the in-process backend) reads "now" from the
    // clock its backend keeps, so both agree on the day; set once at start-up, null restores the
    // machine's. A time fixed for tests comes first.
    static void SetNowSource(std::function<DateTime()> utcNow);
    static void SetLocalOffsetForTests(std::optional<TimeSpan> offset);
    // The local zone's offset from universal time in effect at `value` (a local value is taken
    // as local time, any other as universal time).
    static TimeSpan LocalUtcOffset(DateTime value);

    std::int64_t Ticks() const { return mTicks; }
    DateTimeKind Kind() const { return mKind; }
    DateTime Date() const { return DateTime(mTicks - mTicks % TimeSpan::TicksPerDay, mKind); }
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TimeSpan::TicksPerDay); }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>(mTicks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(mTicks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(mTicks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(mTicks / TimeSpan::TicksPerMillisecond % 1000); }

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    // Rounded to the nearest millisecond, as the game's runtime does.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the length of the resulting month (Jan 31 + 1 month = Feb 28 or 29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // A universal or unspecified value is taken as universal time; a local one is returned as it is.
    DateTime ToLocalTime() const;
    // A local or unspecified value is taken as local time; a universal one is returned as it is.
    DateTime ToUniversalTime() const;

    // "2026-12-27T12:00:00.0000000Z" (universal), "…+09:00" (local), no suffix (unspecified).
    std::string ToIso8601() const;
    // Reads "2026-12-27", "2026-12-27T12:00", "2026-12-27 12:00:00", "2026-12-27T12:00:00.1234567"
    // (unspecified), with "Z" (universal) or an offset like "+09:00" (converted to local time).
    static bool TryParse(std::string_view text, DateTime& out);

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(mTicks - other.mTicks); }
    bool operator==(const DateTime& other) const { return mTicks == other.mTicks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return mTicks <=> other.mTicks; }

private:
    std::int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};

}  // namespace engine
