/*
 * Turns calendar dates into a count of 100 ns ticks and back, reads the clock and the local zone,
 * and writes and parses ISO text. Dates and clock times become ticks through DateToTicks and
 * TimeToTicks, which check their ranges; the calendar getters go back through SplitDate. UtcNow
 * and OffsetAtUtc look at process-wide overrides before asking the machine, so Now, Today and the
 * zone conversions follow them.
 */
#include "engine/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace engine {
namespace {

// 400 * 365 days and 97 leap days. The fourth century of such a cycle is one day longer than
// kDaysPer100Years, since its last year is a leap year; SplitDate allows for that.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
// Entry m - 1 holds the days before month m, so a month's length is the difference of two
// neighbours: February in a leap year is 60 - 31 = 29.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::atomic<bool> gNowFixed{false};
std::atomic<std::int64_t> gNowTicks{0};
// Unlike the atomics around it, this has no synchronisation of its own, so it must be set before
// other threads ask for the time.
std::function<DateTime()> gNowSource;
std::atomic<bool> gOffsetFixed{false};
std::atomic<std::int64_t> gOffsetTicks{0};

std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) throw std::out_of_range("DateTime: year or month out of range");
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) throw std::out_of_range("DateTime: day out of range");
    std::int64_t y = year - 1;
    // Days of the whole years before this one, with their leap days, then the days within this
    // year. For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162 days, which times
    // TicksPerDay is UnixEpochTicks.
    std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("DateTime: time of day out of range");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

struct DateParts {
    int year, month, day, dayOfYear;
};

DateParts SplitDate(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle would otherwise fall in a fifth century. For 0400-12-31, n
    // is 146096 and 146096 / 36524 gives 4; held at 3, it leaves 36524 days, which are 24
    // four-year blocks and 1460 days.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // Likewise on the last day of a leap year: 1460 / 365 gives 4, and holding it at 3 leaves n =
    // 365, 31 December counted from zero.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = 1;
    while (n >= days[month]) ++month;
    return {year, month, static_cast<int>(n - days[month - 1] + 1), static_cast<int>(n + 1)};
}

std::int64_t RoundedTicks(double value, double ticksPerUnit) {
    if (std::isnan(value)) throw std::out_of_range("time value is not a number");
    double milliseconds = value * (ticksPerUnit / TimeSpan::TicksPerMillisecond);
    // The cast below truncates, so half a millisecond is added away from zero first. 0.0016 s is
    // 1.6 ms, then 2.1, so 2 ms or 20,000 ticks; -0.0016 s gives -2 ms.
    milliseconds += value >= 0 ? 0.5 : -0.5;
    // Keeps the multiplication by TicksPerMillisecond within 64 bits.
    if (std::fabs(milliseconds) >= 922337203685477.0) throw std::out_of_range("time value too large");
    return static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond;
}

// The machine's offset at a universal instant, from the C library's zone data.
std::int64_t MachineOffsetTicks(std::int64_t utcTicks) {
    std::int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
    if (gOffsetFixed.load()) return gOffsetTicks.load();
    return MachineOffsetTicks(utcTicks);
}

std::int64_t Clamp(std::int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks; }

// A small cursor over the text for TryParse.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= text.size(); }
    bool Peek(char c) const { return pos < text.size() && text[pos] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos;
        return true;
    }
    // Needs exactly `count` digits. After a failure the position isn't put back, so a caller has
    // to give up rather than try another form.
    bool Digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i, ++pos) {
            if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
            value = value * 10 + (text[pos] - '0');
        }
        return true;
    }
};

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) { return TimeSpan(RoundedTicks(value, TicksPerMillisecond)); }
TimeSpan TimeSpan::FromSeconds(double value) { return TimeSpan(RoundedTicks(value, TicksPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double value) { return TimeSpan(RoundedTicks(value, TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double value) { return TimeSpan(RoundedTicks(value, TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double value) { return TimeSpan(RoundedTicks(value, TicksPerDay)); }

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : mTicks(ticks), mKind(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(DateToTicks(year, month, day), kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0), kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond), kind) {}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: month out of range");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// A fixed test time wins, then the installed source, then the system clock. The source's value is
// returned as it comes, so it must already be universal: Now would leave one marked local
// unshifted.
DateTime DateTime::UtcNow() {
    if (gNowFixed.load()) return DateTime(gNowTicks.load(), DateTimeKind::Utc);
    if (gNowSource) return gNowSource();
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(Clamp(UnixEpochTicks + ticks), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

void DateTime::SetNowForTests(std::optional<DateTime> utcNow) {
    // The ticks go in before the flag, so a thread that sees the flag set finds them there. The
    // kind is dropped: UtcNow marks the ticks universal without converting them.
    if (utcNow) gNowTicks.store(utcNow->mTicks);
    gNowFixed.store(utcNow.has_value());
}

void DateTime::SetNowSource(std::function<DateTime()> utcNow) { gNowSource = std::move(utcNow); }

void DateTime::SetLocalOffsetForTests(std::optional<TimeSpan> offset) {
    if (offset) gOffsetTicks.store(offset->Ticks());
    gOffsetFixed.store(offset.has_value());
}

TimeSpan DateTime::LocalUtcOffset(DateTime value) {
    if (value.mKind != DateTimeKind::Local) return TimeSpan(OffsetAtUtc(value.mTicks));
    // Guess the instant with the offset at the local reading, then take the offset at that instant.
    std::int64_t guess = Clamp(value.mTicks - OffsetAtUtc(value.mTicks));
    // The second lookup matters near a clock change. Say the offset goes from -5 h to -4 h at
    // 07:00 universal. Local 03:30, read as universal, gives -5 h and the guess 08:30; there the
    // offset is -4 h, so the instant is 07:30, and the answer is -4 h.
    return TimeSpan(OffsetAtUtc(Clamp(value.mTicks - OffsetAtUtc(guess))));
}

int DateTime::Year() const { return SplitDate(mTicks).year; }
int DateTime::Month() const { return SplitDate(mTicks).month; }
int DateTime::Day() const { return SplitDate(mTicks).day; }
int DateTime::DayOfYear() const { return SplitDate(mTicks).dayOfYear; }
// The added 1 is needed because Sunday is 0. For 1970-01-01, (719162 + 1) % 7 is 4, Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((mTicks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    if ((ticks > 0 && mTicks > MaxTicks - ticks) || (ticks < 0 && mTicks < -ticks))
        throw std::out_of_range("DateTime: result out of range");
    return DateTime(mTicks + ticks, mKind);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(RoundedTicks(value, TimeSpan::TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(RoundedTicks(value, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(RoundedTicks(value, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(RoundedTicks(value, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(RoundedTicks(value, TimeSpan::TicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    // Bounds the request so that the month sum below can't overflow an int.
    if (months < -120000 || months > 120000) throw std::out_of_range("DateTime: months out of range");
    DateParts parts = SplitDate(mTicks);
    int i = parts.month - 1 + months;
    int year = parts.year, month;
    if (i >= 0) {
        month = i % 12 + 1;
        year += i / 12;
    } else {
        // Division truncates toward zero, so a negative index needs its own formulas. March 2026
        // less 15 months gives i = 2 - 15 = -13: the month is 12 + (-12 % 12) = 12 and the year
        // moves by -24 / 12 = -2, to December 2024.
        month = 12 + (i + 1) % 12;
        year += (i - 11) / 12;
    }
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime: result out of range");
    int day = std::min(parts.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + mTicks % TimeSpan::TicksPerDay, mKind);
}

DateTime DateTime::ToLocalTime() const {
    if (mKind == DateTimeKind::Local) return *this;
    return DateTime(Clamp(mTicks + OffsetAtUtc(mTicks)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (mKind == DateTimeKind::Utc) return *this;
    // Marks an unspecified value as local; otherwise LocalUtcOffset would read its ticks as
    // universal time.
    DateTime local(mTicks, DateTimeKind::Local);
    return DateTime(Clamp(mTicks - LocalUtcOffset(local).Ticks()), DateTimeKind::Utc);
}

std::string DateTime::ToIso8601() const {
    DateParts d = SplitDate(mTicks);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", d.year, d.month, d.day, Hour(), Minute(), Second(),
                  static_cast<long long>(mTicks % TimeSpan::TicksPerSecond));
    std::string out = text;
    if (mKind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (mKind == DateTimeKind::Local) {
        std::int64_t offsetMinutes = LocalUtcOffset(*this).Ticks() / TimeSpan::TicksPerMinute;
        char zone[16];
        // The sign is written once for the whole offset: -210 minutes splits into 3 and 30 and
        // gives "-03:30". Dividing the signed value would put a minus in both parts.
        std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(zone, sizeof zone, "%c%02lld:%02lld", offsetMinutes < 0 ? '-' : '+', static_cast<long long>(magnitude / 60),
                      static_cast<long long>(magnitude % 60));
        out += zone;
    }
    return out;
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.remove_suffix(1);
    Reader r{text};
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!r.Digits(4, year) || !r.Take('-') || !r.Digits(2, month) || !r.Take('-') || !r.Digits(2, day)) return false;
    std::int64_t fraction = 0;
    std::optional<std::int64_t> offsetMinutes;
    bool utc = false;
    if (!r.AtEnd()) {
        if (!r.Take('T') && !r.Take('t') && !r.Take(' ')) return false;
        if (!r.Digits(2, hour) || !r.Take(':') || !r.Digits(2, minute)) return false;
        if (r.Take(':')) {
            if (!r.Digits(2, second)) return false;
            if (r.Take('.')) {
                int digits = 0;
                while (!r.AtEnd() && r.text[r.pos] >= '0' && r.text[r.pos] <= '9') {
                    // Seven digits make whole ticks; later ones are read but dropped. Shorter
                    // fractions are padded below, so ".5" becomes 5,000,000 ticks.
                    if (digits < 7) fraction = fraction * 10 + (r.text[r.pos] - '0');
                    ++digits;
                    ++r.pos;
                }
                if (digits == 0) return false;
                for (; digits < 7; ++digits) fraction *= 10;
            }
        }
        if (r.Take('Z') || r.Take('z')) {
            utc = true;
        } else if (r.Peek('+') || r.Peek('-')) {
            bool negative = r.Peek('-');
            ++r.pos;
            int offsetHours = 0, offsetMins = 0;
            if (!r.Digits(2, offsetHours)) return false;
            if (!r.AtEnd()) {
                // The colon and the minutes are optional: "+09", "+0900" and "+09:00" all give 540
                // minutes.
                r.Take(':');
                if (!r.Digits(2, offsetMins)) return false;
            }
            if (offsetHours > 14 || offsetMins > 59) return false;
            offsetMinutes = (negative ? -1 : 1) * (offsetHours * 60 + offsetMins);
        }
        if (!r.AtEnd()) return false;
    }
    // The helpers and the constructor throw for a bad date such as 30 February, or when an offset
    // moves the time out of range. That becomes a plain false, with `out` left as it was.
    try {
        std::int64_t ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0) + fraction;
        if (utc) {
            out = DateTime(ticks, DateTimeKind::Utc);
        } else if (offsetMinutes) {
            // Taking the offset away gives universal time: 12:00 with "+09:00" is 03:00 universal,
            // which is then shifted to this machine's zone.
            out = DateTime(ticks - *offsetMinutes * TimeSpan::TicksPerMinute, DateTimeKind::Utc).ToLocalTime();
        } else {
            out = DateTime(ticks, DateTimeKind::Unspecified);
        }
    } catch (const std::out_of_range&) {
        return false;
    }
    return true;
}

}  // namespace engine
