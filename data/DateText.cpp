/*
 * Parses a date-time text into local seconds, with no time zone applied, in two stages. A
 * fixed-position pass takes the 19-character form; a text it refuses is trimmed and read left to
 * right through a cursor. Both stages check the calendar date and the clock ranges before summing
 * them, and a failure at any step gives nullopt instead of a partial result.
 */
#include "data/DateText.h"

#include <charconv>

namespace DateText {
namespace {

// A forward-only cursor. A failed Number may already have moved past some digits, so callers give
// up rather than try another form.
class Reader {
public:
    explicit Reader(std::string_view text) : mText(text) {}
    bool AtEnd() const { return mPos >= mText.size(); }
    // The '\0' at the end makes Take of a separator fail there without its own bounds check.
    char Peek() const { return AtEnd() ? '\0' : mText[mPos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++mPos;
        return true;
    }
    // Reads minDigits to maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value, int* digits = nullptr) {
        std::size_t start = mPos;
        while (mPos < mText.size() && mPos - start < static_cast<std::size_t>(maxDigits) && mText[mPos] >= '0' &&
               mText[mPos] <= '9')
            ++mPos;
        int count = static_cast<int>(mPos - start);
        if (count < minDigits) return false;
        // Cannot overflow an int: no caller asks for more than 7 digits.
        std::from_chars(mText.data() + start, mText.data() + mPos, value);
        if (digits) *digits = count;
        return true;
    }

private:
    std::string_view mText;
    std::size_t mPos = 0;
};

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// The form the tables write ("2020-01-01 00:00:00"), read without the general reader; nullopt
// for any other text, which the general reader then reads.
std::optional<std::chrono::local_seconds> ParseCommonForm(std::string_view t) {
    using namespace std::chrono;
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    int digits[14];
    static constexpr int kAt[14] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int i = 0; i < 14; ++i) {
        // The unsigned cast wraps characters below '0' to large values, so one comparison rejects
        // both sides: '/' becomes 255.
        const auto d = static_cast<unsigned char>(t[static_cast<std::size_t>(kAt[i])] - '0');
        if (d > 9) return std::nullopt;
        digits[i] = d;
    }
    const int yearValue = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const unsigned monthValue = static_cast<unsigned>(digits[4] * 10 + digits[5]);
    const unsigned dayValue = static_cast<unsigned>(digits[6] * 10 + digits[7]);
    const int hour = digits[8] * 10 + digits[9], minute = digits[10] * 10 + digits[11],
              second = digits[12] * 10 + digits[13];
    const year_month_day date{year{yearValue}, month{monthValue}, day{dayValue}};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace

std::optional<std::chrono::local_seconds> ParseLocalDateTime(std::string_view text) {
    using namespace std::chrono;
    // Gets the untrimmed text; a padded one fails the length or digit checks and is trimmed below.
    if (auto common = ParseCommonForm(text)) return common;
    Reader r(Trim(text));
    int a = 0, b = 0, c = 0, aDigits = 0;
    if (!r.Number(1, 4, a, &aDigits)) return std::nullopt;
    char sep = r.Peek();
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    r.Take(sep);
    // The second separator must equal the first: "2024-05/01" is refused.
    if (!r.Number(1, 2, b) || !r.Take(sep)) return std::nullopt;
    int cDigits = 0;
    if (!r.Number(1, 4, c, &cDigits)) return std::nullopt;
    int yearValue, monthValue, dayValue;
    // The digit count, not the value, decides the order: "05/01/2024" has 2 digits first and 4
    // last, giving month 5, day 1.
    if (aDigits == 4) {
        yearValue = a, monthValue = b, dayValue = c;
    } else if (sep == '/' && cDigits == 4) {
        yearValue = c, monthValue = a, dayValue = b;  // month/day/year
    } else {
        return std::nullopt;
    }
    year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                        day{static_cast<unsigned>(dayValue)}};
    if (!date.ok()) return std::nullopt;
    // A date without a time stays at midnight.
    int hour = 0, minute = 0, second = 0;
    if (!r.AtEnd()) {
        if (!r.Take(' ') && !r.Take('T')) return std::nullopt;
        while (r.Take(' ')) {
        }
        if (!r.Number(1, 2, hour) || !r.Take(':') || !r.Number(2, 2, minute)) return std::nullopt;
        if (r.Take(':')) {
            if (!r.Number(2, 2, second)) return std::nullopt;
            if (r.Take('.')) {
                // The fraction must have 1 to 7 digits but is then dropped.
                int fraction = 0;
                if (!r.Number(1, 7, fraction)) return std::nullopt;
            }
        }
        // Leftover text fails the whole parse, as the " PM" of "2024-05-01 10:00 PM" does.
        if (!r.AtEnd() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    return local_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace DateText
